#pragma once
// The value prompt: a pop-up in window slot 2 with two prompt lines and one value field.
#include <string>

#include "screen/form_engine.h"
#include "screen/screen_lib.h"

namespace screen {

FormResult PromptValue(ScreenLib& s, std::string& value, int valueWidth, const EnableMask& mask,
                       const std::string& prompt1, const std::string& prompt2, int topicNumber,
                       int helpNumber);

// Whether a PromptValue result hands back an answer. Esc (and the right button) cancel; Tab
// leaves the prompt at once with the field merely padded, which is no answer either.
bool PromptGaveValue(FormResult result);

}  // namespace screen
