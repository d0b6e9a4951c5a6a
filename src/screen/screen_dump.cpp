#include "screen/screen_dump.h"

#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/whole_file.h"
#include "screen/message_line.h"
#include "screen/messages.h"

namespace screen {

namespace {

constexpr int16_t kDumpFailedMessage = 673;
constexpr mode_t kDumpMode = 0600;

}  // namespace

void ReadCell(ScreenLib& s, uint8_t& character, uint8_t& attribute, int column, int row) {
    const uint8_t* cell = s.pc().memory() + ((row - 1) * s.pc().columns() + (column - 1)) * 2;
    character = cell[0];
    attribute = cell[1];
}

std::string DumpFileName(const std::string& installationDirectory, int16_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
    for (char& ch : digits)
        if (ch == ' ') ch = '0';  // so a negative number after an overflow reads "00-5"
    // Never cut: a name cut to a DOS length would name some other file, perhaps a user's.
    return installationDirectory + "DUMP" + digits + ".SCR";
}

// A dump leaves the screen as it was, so that two dumps of one screen are the same; the names of
// the dumps written are told when the program ends. A dump that cannot be written is reported
// at once, in the message line, and the form goes on: on Unix an installation directory is often
// read-only, and a convenience must not end an editing session.
void DumpScreen(ScreenLib& s) {
    ++s.dumpCounter;
    const std::string name = DumpFileName(s.values.installationDirectory, s.dumpCounter);
    std::string image;
    image.reserve(kDumpFileSize);
    for (int row = 1; row <= platform::kScreenRows; ++row) {
        for (int column = 1; column <= platform::kScreenColumns; ++column) {
            uint8_t character = 0, attribute = 0;
            ReadCell(s, character, attribute, column, row);
            image += static_cast<char>(character);
            image += static_cast<char>(attribute);
        }
    }
    // A new file under the name: an earlier run's dump there may be a name of some other file.
    // It is for its writer alone: it shows whatever the screen showed, a private file's lines too.
    int error = 0;
    if (!platform::ReplaceWholeFile(platform::HostPath(name), image, kDumpMode, error,
                                    *s.fileCalls)) {
        Alarm(s);
        ShowMessageLine(s, WithReason(GetMessage(s, kDumpFailedMessage), error));
        return;
    }
    s.dumpsWritten.push_back(s.dumpCounter);
}

}  // namespace screen
