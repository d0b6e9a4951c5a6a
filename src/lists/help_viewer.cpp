#include "lists/help_viewer.h"

#include <algorithm>
#include <optional>

#include "lists/list_view.h"
#include "lists/pick_list.h"
#include "model/help_file.h"
#include "platform/files/dos_files.h"
#include "platform/terminal/terminal.h"
#include "screen/frames.h"
#include "screen/key_label_messages.h"
#include "screen/keys.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace lists {

namespace {

constexpr int kColumnStep = 10;

// The help window: fixed geometry and colours, the screen under it kept in save page 6.
constexpr int kFrameLeft = 27, kFrameTop = 3, kFrameRight = 78, kFrameBottom = 23;
constexpr uint8_t kWindowAttr = 0x7B, kLineAttr = 0x70, kBarAttr = 0x3F;
constexpr int kTitleColumn = 31, kCaptionColumn = 64;

// Standard messages of the viewer.
constexpr int16_t kNoHelpFileStart = 4, kNoHelpFileEnd = 5, kCaption = 6, kNoTopic = 7;
constexpr int16_t kCloseLabel = 702;  // of the program message file

// At the text cursor in the help window's text window, cut to `room` characters.
void WriteOnBorder(screen::ScreenLib& s, int column, int row, const std::string& text, int room) {
    s.pc().gotoXY(column - kFrameLeft + 1, row - kFrameTop + 1);
    s.pc().write(text.substr(0, static_cast<std::size_t>(room)));
}

void ShowTopic(screen::ScreenLib& s, HelpList& h, const std::string& key) {
    const platform::TextWindow callerWindow = s.pc().window();
    screen::SetFullScreenTextWindow(s);
    screen::SaveBackground(s, screen::kHelpSavePage, s.colours[screen::WindowFill], false);
    // Before the frame, whose shadow falls on the key-label bar.
    screen::ShowKeyLabelMessages(s, {{kCloseLabel, screen::key::Esc, 1}});
    screen::SetTextAttr(s, kWindowAttr);
    // The separator line that DrawFrame puts on row 5 goes again with the interior.
    screen::DrawFrame(s, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, 1, kWindowAttr);
    s.pc().setWindow(kFrameLeft, kFrameTop, kFrameRight - 1, kFrameBottom);
    WriteOnBorder(s, kTitleColumn, kFrameTop, " " + s.values.helpBaseName + " : " + key + " ",
                  kFrameRight - kTitleColumn);
    // One cell short of the right edge: writing the window's last cell of its last row would
    // scroll the whole window up by one row.
    WriteOnBorder(s, kCaptionColumn, kFrameBottom, screen::GetStandardMessage(s, kCaption),
                  kFrameRight - kCaptionColumn - 1);
    // The interior, columns 28 to 77 and rows 4 to 22 (0-based numbers for ScrollRect).
    screen::ScrollRect(s, kFrameLeft, kFrameTop, kFrameRight - 2, kFrameBottom - 2, 0, kWindowAttr);
    ListStart start = ListStart::FirstLine;
    ListKey result;
    do {
        result = HelpListRun(s, h, start).key;
        start = ListStart::WhereItWas;
    } while (result != ListKey::Enter && result != ListKey::Esc);
    screen::SetTextAttr(s, s.colours[screen::NormalText]);
    screen::CloseWindow(s, screen::kHelpSavePage);
    HelpListClose(h);
    s.pc().setWindow(callerWindow);
}

// The list ----------------------------------------------------------------------------------

// The help list's fixed colours; every row it draws gets the line colour.
constexpr ListLook kLook{kBarAttr, kLineAttr, true, false};

// A left click on a key label ends the wait as the label's key does; the help list takes Enter,
// Esc and Tab, and a label with any other key is without effect, as in the pick list.
std::optional<int> KeyLabelClick(const screen::ScreenLib& s, const HelpList& h, int cx, int cy,
                                 int& line) {
    if (cy != screen::kKeyLabelRow) return std::nullopt;
    const std::optional<uint16_t> key = screen::KeyLabelAt(s, cx);
    if (!key ||
        (*key != screen::key::Enter && *key != screen::key::Esc && *key != screen::key::Tab))
        return std::nullopt;
    if (*key == screen::key::Enter) line = h.lineUnderBar();
    return *key;
}

void HelpExtendedKey(screen::ScreenLib& s, HelpList& h, uint8_t scanCode) {
    namespace scan = platform::scan;
    switch (scanCode) {
        case scan::Up: LineUp(s, h, kLook); break;
        case scan::Down: LineDown(s, h, kLook); break;
        case scan::PgUp: PageUp(s, h, kLook); break;
        case scan::PgDn: PageDown(s, h, kLook); break;
        case scan::Left: ScrollSideways(s, h, kLook, -kColumnStep); break;
        case scan::Right: ScrollSideways(s, h, kLook, kColumnStep); break;
        default: break;
    }
}

// Polls mouse and keyboard in turn until the right button, a key label or a plain key ends it.
int HelpWait(screen::ScreenLib& s, HelpList& h, int& line) {
    int cx = 0, cy = 0;
    for (;;) {
        const uint16_t buttons = screen::MouseState(s, cx, cy);
        if (buttons == platform::kRightButton) {
            while (screen::MouseState(s, cx, cy) & platform::kRightButton) {}
            return screen::key::Esc;
        }
        if (buttons == platform::kLeftButton) {
            while (screen::MouseState(s, cx, cy) & platform::kLeftButton) {}
            if (const std::optional<int> result = KeyLabelClick(s, h, cx, cy, line)) return *result;
        }
        if (!s.term.keyPressed()) continue;
        const uint8_t key = s.term.readKey();
        if (key == 0) {
            TypeAheadReset(h.typeAhead);
            HelpExtendedKey(s, h, s.term.readKey());
            line = h.lineUnderBar();
            continue;
        }
        if (key == screen::key::Enter) {
            line = h.lineUnderBar();
            return screen::key::Enter;
        }
        if (key == screen::key::Esc || key == screen::key::Tab) return key;
        if (IsTypeAheadCharacter(key)) {
            TypeAheadKey(s, h, kLook, key);
            line = h.lineUnderBar();
        }
        return 0;
    }
}

}  // namespace

std::string TopicKey(const std::string& baseName, const std::string& name, int16_t number,
                     bool nameFirst) {
    const std::string digits = std::to_string(number);
    return baseName + (nameFirst ? name + "." + digits : digits + "." + name);
}

void ShowHelp(screen::ScreenLib& s, HelpList& h, const std::string& name, int16_t number,
              bool nameFirst) {
    const std::string key = TopicKey(s.values.helpBaseName, name, number, nameFirst);
    std::optional<platform::RecordFile> file = platform::RecordFile::open(
        s.values.helpDirectory + s.values.helpBaseName + ".hlp", model::kHelpRecordSize);
    if (!file) {
        screen::ShowMessageLine(s, screen::GetStandardMessage(s, kNoHelpFileStart) +
                                       s.values.helpBaseName +
                                       screen::GetStandardMessage(s, kNoHelpFileEnd));
        screen::Alarm(s);
        return;
    }
    screen::MouseHide(s);
    // The topic is read before the window opens: a damaged file (an index without its marker, a
    // range past the end) and an empty topic, which the list could never close on, are answered
    // like a topic that is not in the file.
    model::TopicRange range;
    bool shown = false;
    if (model::FindTopic(*file, key, range) == model::TopicLookup::found) {
        HelpListOpen(h, kFrameLeft + 1, kFrameTop + 1, kFrameRight, kFrameBottom);
        if (const auto lines = model::ReadTopic(*file, range)) {
            for (const std::string& line : *lines) HelpListAdd(h, line);
            shown = h.lines.count() > 0;
        }
    }
    file.reset();
    if (shown) {
        ShowTopic(s, h, key);
    } else {
        HelpListClose(h);
        screen::ShowMessageLine(s, screen::GetStandardMessage(s, kNoTopic) + key + ".");
        screen::Alarm(s);
    }
    screen::MouseShow(s);
}

void HelpListOpen(HelpList& h, int left, int top, int right, int bottom) {
    OpenListView(h, left, top, right, bottom);
}

void HelpListAdd(HelpList& h, const std::string& text) { h.lines.add(text, kHelpTabWidth); }

ListAnswer HelpListRun(screen::ScreenLib& s, HelpList& h, ListStart start) {
    if (h.lines.count() <= 0) return {ListKey::Tab, 0, ""};
    s.pc().setWindow(h.left, h.top, h.right, h.bottom);
    h.rows = h.bottom - h.top;
    if (start == ListStart::FirstLine || !h.shown) {
        TypeAheadReset(h.typeAhead);
        h.topLine = 1;
        h.barRow = 1;
        h.shown = true;
        DrawListPage(s, h, kLook);
        ShowBar(s, h, kLook);
    }
    int line = h.lineUnderBar();
    const int result = HelpWait(s, h, line);
    return {static_cast<ListKey>(result), line, h.lines.at(h.lineUnderBar())};
}

void HelpListClose(HelpList& h) {
    h.lines.clear();
    h.shown = false;
}

}  // namespace lists
