#pragma once
// The program context: the one instance of every component's state. Start-up builds it; a test
// builds a fresh one with a scripted terminal and a temporary installation directory.
#include <string>

#include "lists/help_viewer.h"
#include "lists/pick_list.h"
#include "model/key_file.h"
#include "model/undo_history.h"
#include "platform/terminal/terminal.h"
#include "program_values.h"
#include "screen/screen_lib.h"

// The group chosen on the group screen, read by the entry editor.
struct GroupChoice {
    int currentGroupNumber = 0;  // kept from one group screen to the next
    std::string groupText;       // two digits; empty = no group chosen
};

struct App {
    explicit App(platform::Terminal& terminal) : term(terminal), screen(terminal, values) {
        screen.showHelp = [this](const std::string& name, int16_t number, bool nameFirst) {
            lists::ShowHelp(screen, helpList, name, number, nameFirst);
        };
    }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    platform::Terminal& term;
    ProgramValues values;
    screen::ScreenLib screen;
    lists::PickList pickList;
    lists::HelpList helpList;
    GroupChoice group;
    // How long a key file change waits for another process's change in the same directory to
    // finish (a test shortens it).
    int rewriteLockWaitMs = model::kRewriteLockWaitMs;
    // What this run changed in key files, for Alt+Backspace to take back.
    model::UndoHistory undoHistory;
};
