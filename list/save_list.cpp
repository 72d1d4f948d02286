#include "core/list_file.h"
#include "core/program_files.h"
#include "list/list_commands.h"

namespace vm {

void saveList(Workspace& ws) {
    try {
        saveListFile(listFilePath(ws.programFolder), ws.list.entries());
    } catch (const std::exception&) {
        // Saving the list says nothing of a failure: the close writes it again.
    }
}

}  // namespace vm
