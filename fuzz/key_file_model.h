#pragma once
// An independent model of the key file: how a file's bytes read as lines, and what each change
// must write. Written from the file rules alone, deliberately plain, so that a fault in the
// program's reader or transforms shows as a difference.
#include <optional>
#include <string>
#include <vector>

namespace fuzzing::model {

using Lines = std::vector<std::string>;

struct Reading {
    Lines lines;
    bool whole = true;     // no line over 255 characters, nothing after a character 26
    bool endMark = false;  // a character 26 ended the file
};

// A line ends at CR, an LF right after it is skipped, a lone LF is an ordinary character,
// character 26 ends the file, a line keeps its first 255 characters.
inline Reading Read(std::string bytes) {
    Reading r;
    if (const size_t eof = bytes.find('\x1a'); eof != std::string::npos) {
        r.whole = eof + 1 == bytes.size();
        r.endMark = true;
        bytes.resize(eof);
    }
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t cr = bytes.find('\r', at);
        std::string line = bytes.substr(at, cr == std::string::npos ? std::string::npos : cr - at);
        if (line.size() > 255) {
            r.whole = false;
            line.resize(255);
        }
        r.lines.push_back(line);
        if (cr == std::string::npos) break;
        at = cr + 1;
        if (at < bytes.size() && bytes[at] == '\n') ++at;
    }
    return r;
}

inline std::string Bytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

inline char Kind(const std::string& line) { return line.empty() ? ' ' : line[0]; }

// Columns first to last (from 1), blanks past the end of the line.
inline std::string Cols(const std::string& line, size_t first, size_t last) {
    std::string text;
    for (size_t c = first; c <= last; ++c) text += c <= line.size() ? line[c - 1] : ' ';
    return text;
}

// Columns 3-4 as they stand (a short line has fewer), read as a decimal number with leading
// blanks allowed; 0 when they are not one.
inline int GroupNumber(const std::string& line) {
    const std::string code = line.size() > 2 ? line.substr(2, 2) : std::string();
    const size_t digits = code.find_first_not_of(' ');
    if (digits == std::string::npos) return 0;
    int number = 0;
    for (size_t i = digits; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') return 0;
        number = number * 10 + (code[i] - '0');
    }
    return number;
}

inline bool IsEntry(const std::string& line) {
    const char k = Kind(line);
    return k != '*' && k != '!' && k != ' ';
}

inline std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

inline std::string FixedLine(char kind, const std::string& code, const std::string& text) {
    return std::string(1, kind) + "|" + Padded(code, 2) + "|        |        |" + Padded(text, 80) +
           "|" + std::string(80, ' ') + "|";
}
inline std::string Flag() { return FixedLine('R', "", ""); }
inline std::string Separator() { return FixedLine('!', "", ""); }

// The lines a change must leave; nullopt: the change must not take place (the file unchanged).
using Result = std::optional<Lines>;

inline Result SwitchFlag(const Lines& lines) {
    bool on = false;
    for (const std::string& line : lines) on = on || Kind(line) == 'R';
    Lines out;
    if (!on) out.push_back(Flag());
    for (const std::string& line : lines)
        if (!on || Kind(line) != 'R') out.push_back(line);
    return out;
}

inline Result AppendGroup(const Lines& lines, int group) {
    const std::string digits = Padded(std::to_string(group / 10) + std::to_string(group % 10), 2);
    // A group line whose number reads as the same (" 5" and "05") is the same group.
    for (const std::string& line : lines)
        if (Kind(line) == '*' && GroupNumber(line) == group) return std::nullopt;
    Lines out = lines;
    out.push_back(Separator());
    out.push_back(FixedLine('*', digits, ""));
    return out;
}

// The group's separator line, its group line and its region go; everything else stays in order.
inline Result DeleteGroup(const Lines& lines, int group) {
    Lines out;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Kind(line) == '!' && i + 1 < lines.size() && Kind(lines[i + 1]) == '*') {
            const std::string& next = lines[++i];
            inside = GroupNumber(next) == group;
            if (!inside) {
                out.push_back(line);
                out.push_back(next);
            }
        } else if (Kind(line) == '*') {
            inside = GroupNumber(line) == group;
            if (!inside) out.push_back(line);
        } else if (!inside || (Kind(line) == '!' && i + 1 == lines.size())) {
            out.push_back(line);
        }
    }
    return out;
}

// Entry n of the group as the entry list shows it; empty when there is none.
inline std::string ListedEntry(const Lines& lines, int group, int n) {
    bool inside = false;
    int counter = 0;
    for (const std::string& line : lines) {
        if (Kind(line) == '*')
            inside = GroupNumber(line) == group;
        else if (inside && IsEntry(line) && ++counter == n)
            return line;
    }
    return {};
}

// listed: what the list showed at entry n (empty: no entry there). Insert puts the new line
// before entry n, change replaces it; a group with fewer entries gets it as its last one.
inline Result StoreEntry(const Lines& lines, int group, int n, bool insert,
                         const std::string& listed, const std::string& newLine) {
    Lines out;
    bool inside = false, landed = false;
    int counter = 0;
    for (const std::string& line : lines) {
        if (!landed) {
            if (Kind(line) == '*') {
                const bool wasInside = inside;
                inside = GroupNumber(line) == group;
                if (wasInside && !inside) {  // the next group's line with no separator before it
                    if (!listed.empty()) return std::nullopt;
                    out.push_back(newLine);
                    landed = true;
                }
            } else if (inside && IsEntry(line) && ++counter == n) {
                if (line != listed) return std::nullopt;  // another line stands there now
                out.push_back(newLine);
                if (insert) out.push_back(line);
                landed = true;
                continue;
            } else if (inside && Kind(line) == '!') {
                if (!listed.empty()) return std::nullopt;  // the listed entry is gone
                out.push_back(newLine);
                landed = true;
            }
        }
        out.push_back(line);
    }
    if (!landed) {
        if (!inside || !listed.empty()) return std::nullopt;  // the group or the entry is gone
        out.push_back(newLine);
    }
    return out;
}

inline Result DeleteEntry(const Lines& lines, int group, int n, const std::string& listed) {
    Lines out;
    bool inside = false, deleted = false;
    int counter = 0;
    for (const std::string& line : lines) {
        if (Kind(line) == '*') {
            inside = GroupNumber(line) == group;
        } else if (!deleted && inside && IsEntry(line) && ++counter == n) {
            if (line != listed) return std::nullopt;
            deleted = true;
            continue;
        }
        out.push_back(line);
    }
    if (!deleted) return std::nullopt;
    return out;
}

inline Lines CodeLines(const Lines& lines) {
    Lines codes;
    for (const std::string& line : lines)
        if (Kind(line) == 'X') codes.push_back(line);
    return codes;
}

// listedAt: the code line's place among the file's code lines when it was chosen from the list,
// with the line as it was listed; none for a typed code.
struct Listed {
    size_t at;
    std::string line;
};

inline bool ListedStillThere(const Lines& lines, const std::optional<Listed>& listed) {
    if (!listed) return true;
    const Lines codes = CodeLines(lines);
    return listed->at < codes.size() && codes[listed->at] == listed->line;
}

// Every line of a listed code gets the new text; a new code's line goes before the first group
// line, or at the end of a file without one.
inline Result StoreCode(const Lines& lines, const std::string& code, const std::string& text,
                        const std::optional<Listed>& listed) {
    if (!ListedStillThere(lines, listed)) return std::nullopt;
    // A typed code is new: a line of it is another user's.
    for (const std::string& line : lines)
        if (!listed && Kind(line) == 'X' && Cols(line, 3, 4) == code) return std::nullopt;
    const std::string newLine = FixedLine('X', code, text);
    Lines out;
    bool written = false;
    for (const std::string& line : lines) {
        if (Kind(line) == 'X' && Cols(line, 3, 4) == code) {
            out.push_back(newLine);
            written = true;
        } else {
            if (Kind(line) == '*' && !written) {
                out.push_back(newLine);
                written = true;
            }
            out.push_back(line);
        }
    }
    if (!written) out.push_back(newLine);
    return out;
}

inline Result DeleteCode(const Lines& lines, const std::string& code,
                         const std::optional<Listed>& listed) {
    if (!ListedStillThere(lines, listed)) return std::nullopt;
    Lines out;
    for (const std::string& line : lines)
        if (Kind(line) != 'X' || Cols(line, 3, 4) != code) out.push_back(line);
    return out;
}

}  // namespace fuzzing::model
