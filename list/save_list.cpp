#include "core/list_file.h"
#include "list/list_commands.h"

namespace vm {

void saveList(Workspace& ws) {
    try {
        saveListFile(ws.session.programFolder + QStringLiteral("/list.txt"), ws.list.entries());
    } catch (const std::exception&) {
        // Saving the list is quiet by design: the close writes it again.
    }
}

}  // namespace vm
