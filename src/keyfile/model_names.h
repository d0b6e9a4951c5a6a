#pragma once
// The key file screens build on the key file model, whose names they use as their own.
#include "model/entry_kind_table.h"
#include "model/entry_values.h"
#include "model/key_file.h"
#include "model/key_file_changes.h"
#include "model/undo_history.h"

namespace keyfile {
using namespace model;
}  // namespace keyfile
