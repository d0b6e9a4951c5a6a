/*
 * Wrappers that pass the message state held in a ScreenLib to the model functions of the same
 * name, so that screen code needs no other argument. They keep no state of their own.
 */
#pragma once
// The screen library's message lookups: the message files it was pointed at (model/messages.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "screen/screen_lib.h"

namespace screen {

inline void SetMessageFile(ScreenLib& s, const std::string& name) {
    model::SetMessageFile(s.messages, name);
}
inline void SetStandardMessageDirectory(ScreenLib& s, const std::string& directory) {
    model::SetStandardMessageDirectory(s.messages, directory);
}
inline std::string GetMessage(ScreenLib& s, int16_t n) { return model::GetMessage(s.messages, n); }
// The optional lets a caller tell a missing message from a text; ShowKeyLabelMessages leaves such
// a label out.
inline std::optional<std::string> FindMessage(ScreenLib& s, int16_t n) {
    return model::FindMessage(s.messages, n);
}
inline std::string GetStandardMessage(ScreenLib& s, int16_t n) {
    return model::GetStandardMessage(s.messages, n);
}

inline std::vector<std::string> MessageFilesNotFound(ScreenLib& s) {
    return model::MessageFilesNotFound(s.messages);
}

}  // namespace screen
