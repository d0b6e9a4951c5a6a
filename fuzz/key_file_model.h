#pragma once
// An independent model of the key file: how a file's bytes read as lines, and what each change
// must write. Written from the file rules alone, deliberately plain, so that a fault in the
// program's reader or transforms shows as a difference.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

// What a rewrite of a file that read whole leaves: the lines, and the character 26 that ended
// the file it read, which stays at its end.
inline std::string Bytes(const Lines& lines, bool endMark) {
    return Bytes(lines) + (endMark ? "\x1a" : "");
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

// Where entry n of the group stands: the entry lines under its group lines counted from the first
// one, across a separator line (as the entry list counts them), up to the next other group line.
inline std::optional<size_t> EntryPlace(const Lines& lines, int group, int n) {
    bool inside = false;
    int counter = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Kind(lines[i]) == '*')
            inside = GroupNumber(lines[i]) == group;
        else if (inside && IsEntry(lines[i]) && ++counter == n)
            return i;
    }
    return std::nullopt;
}

// Entry n of the group as the entry list shows it; empty when there is none.
inline std::string ListedEntry(const Lines& lines, int group, int n) {
    const std::optional<size_t> at = EntryPlace(lines, group, n);
    return at ? lines[*at] : std::string();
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

// What keyset's `entry change` gives of an entry's fields (kind, logo field and main text are
// the kind's own and are not given here): a field not given stays as it stands.
struct EntryFieldChange {
    std::optional<std::string> free, second;
    std::optional<std::string> code;  // two characters, "  " for none
    std::optional<char> marker;       // '*', '$' or '|'
};

// keyset's `entry change`: entry n of the group loaded, the fields given taken anew, every other
// kept (the whole 80 columns of each text, the marker where it is a mark), the line laid out
// whole again (separators, 185 characters) and put at the entry's place, wherever the entry list
// found it (after a separator line too, where a store from the list would not land); nullopt
// where the group has no entry n, or where the free field, the logo field or the second text it
// would store holds a character below 32, which no prompt takes (a loaded one too).
inline Result ChangeEntryFields(const Lines& lines, int group, int n, const EntryFieldChange& c) {
    const std::string loaded = ListedEntry(lines, group, n);
    if (loaded.empty()) return std::nullopt;
    const char mark = loaded.size() > 1 ? loaded[1] : ' ';
    const std::string free = c.free ? Padded(*c.free, 8) : Cols(loaded, 6, 13),
                      logo = Cols(loaded, 15, 22),
                      second = c.second ? Padded(*c.second, 80) : Cols(loaded, 105, 184);
    for (const std::string* field : {&free, &logo, &second})
        for (const char ch : *field)
            if (static_cast<unsigned char>(ch) < 32) return std::nullopt;
    const std::string line = std::string(1, loaded[0]) +
                             c.marker.value_or(mark == '*' || mark == '$' ? mark : '|') +
                             c.code.value_or(Cols(loaded, 3, 4)) + "|" + free + "|" + logo + "|" +
                             Cols(loaded, 24, 103) + "|" + second + "|";
    Lines out = lines;
    out[*EntryPlace(lines, group, n)] = line;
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

// ---- Undo

// A change as a rewrite records it: from line `at` of the new contents the lines `added` stand
// where the old contents had `removed`; the lines next to it in the new contents (none: the
// start or the end of the file); the last group line before it in the old contents and the entry
// lines between that one (or the start) and it.
struct Change {
    size_t at = 0;
    Lines removed, added;
    std::optional<std::string> before, after;
    std::optional<std::string> groupLine;
    size_t entriesBefore = 0;
};

// The last group line before line i, and the entry lines between it (or the start) and line i.
inline std::pair<std::optional<std::string>, size_t> PlaceOf(const Lines& lines, size_t i) {
    std::optional<std::string> group;
    size_t entries = 0;
    for (size_t k = 0; k < i && k < lines.size(); ++k) {
        if (Kind(lines[k]) == '*') {
            group = lines[k];
            entries = 0;
        } else if (IsEntry(lines[k])) {
            ++entries;
        }
    }
    return {group, entries};
}

inline bool SameLines(const Lines& lines, size_t from, const Lines& expected) {
    if (from + expected.size() > lines.size()) return false;
    for (size_t k = 0; k < expected.size(); ++k)
        if (lines[from + k] != expected[k]) return false;
    return true;
}

// The line before position at and the line at position at, as a change keeps them.
inline std::optional<std::string> LineBefore(const Lines& lines, size_t at) {
    return at == 0 ? std::nullopt : std::optional<std::string>(lines[at - 1]);
}
inline std::optional<std::string> LineAt(const Lines& lines, size_t at) {
    return at >= lines.size() ? std::nullopt : std::optional<std::string>(lines[at]);
}

// Whether the changes are what a rewrite from `before` to `after` did: in file order with a
// line between any two, taken back they give `before`, with the neighbours and places kept.
inline bool Recorded(const Lines& before, const Lines& after, const std::vector<Change>& changes) {
    Lines rebuilt;
    size_t next = 0;  // of after
    for (size_t n = 0; n < changes.size(); ++n) {
        const Change& c = changes[n];
        if (c.at < next || (n > 0 && c.at == next) || !SameLines(after, c.at, c.added))
            return false;
        if (c.before != LineBefore(after, c.at) || c.after != LineAt(after, c.at + c.added.size()))
            return false;
        rebuilt.insert(rebuilt.end(), after.begin() + static_cast<long>(next),
                       after.begin() + static_cast<long>(c.at));
        if (PlaceOf(before, rebuilt.size()) != std::make_pair(c.groupLine, c.entriesBefore))
            return false;
        rebuilt.insert(rebuilt.end(), c.removed.begin(), c.removed.end());
        next = c.at + c.added.size();
    }
    rebuilt.insert(rebuilt.end(), after.begin() + static_cast<long>(next), after.end());
    return rebuilt == before;
}

// The kind of line a file holds one of: the flag line, a group's line (its number, never 0),
// a code's line.
inline std::optional<std::string> OneOfAKind(const std::string& line) {
    if (Kind(line) == 'R') return "R";
    if (Kind(line) == 'X') return "X" + Cols(line, 3, 4);
    if (Kind(line) == '*' && GroupNumber(line) != 0) return "*" + std::to_string(GroupNumber(line));
    return std::nullopt;
}

// What an undo of the changes makes of the lines the file holds now; none: it is refused. Every
// change must find at its line number what it left there (the line before, its added lines, the
// line after); its removed lines, if any, must go back to the place they had; every entry line that stays
// keeps the group line it stands under; no line that goes back may be of the kind of a line that
// stays (a flag line, a group's or a code's line).
inline Result Undo(const Lines& now, const std::vector<Change>& changes) {
    Lines out;
    std::vector<std::optional<size_t>> from;  // for each line of out: its line in now, if kept
    std::set<std::string> putBack, kept;
    std::vector<size_t> starts;  // where each change's removed lines go in out
    size_t next = 0;
    const auto keep = [&](size_t until) {
        for (; next < until; ++next) {
            out.push_back(now[next]);
            from.push_back(next);
        }
    };
    for (const Change& c : changes) {
        if (c.at < next || !SameLines(now, c.at, c.added)) return std::nullopt;
        if (c.before != LineBefore(now, c.at) || c.after != LineAt(now, c.at + c.added.size()))
            return std::nullopt;
        keep(c.at);
        starts.push_back(out.size());
        for (const std::string& line : c.removed) {
            out.push_back(line);
            from.push_back(std::nullopt);
        }
        next = c.at + c.added.size();
    }
    keep(now.size());
    for (size_t n = 0; n < changes.size(); ++n)
        if (!changes[n].removed.empty() &&
            PlaceOf(out, starts[n]) !=
                std::make_pair(changes[n].groupLine, changes[n].entriesBefore))
            return std::nullopt;
    for (size_t k = 0; k < out.size(); ++k) {
        const std::optional<std::string> kind = OneOfAKind(out[k]);
        if (!from[k]) {
            if (kind) putBack.insert(*kind);
            continue;
        }
        if (kind) kept.insert(*kind);
        if (IsEntry(out[k]) && PlaceOf(out, k).first != PlaceOf(now, *from[k]).first)
            return std::nullopt;
    }
    for (const std::string& kind : putBack)
        if (kept.contains(kind)) return std::nullopt;
    return out;
}

// How many lines of each one-of-a-kind kind the lines hold.
inline std::map<std::string, size_t> KindCounts(const Lines& lines) {
    std::map<std::string, size_t> counts;
    for (const std::string& line : lines)
        if (const std::optional<std::string> kind = OneOfAKind(line)) ++counts[*kind];
    return counts;
}

inline bool HasSecondOfAKind(const Lines& lines) {
    for (const auto& [kind, count] : KindCounts(lines))
        if (count > 1) return true;
    return false;
}

// Every entry line with the group line it stands under.
inline std::set<std::pair<std::optional<std::string>, std::string>> EntriesInGroups(
    const Lines& lines) {
    std::set<std::pair<std::optional<std::string>, std::string>> entries;
    std::optional<std::string> group;
    for (const std::string& line : lines) {
        if (Kind(line) == '*')
            group = line;
        else if (IsEntry(line))
            entries.insert({group, line});
    }
    return entries;
}

}  // namespace fuzzing::model
