#include "core/list_file.h"
#include "list/list_commands.h"

namespace vm {

void SaveList(Workspace& ws) {
    try {
        SaveListFile(ws.session.ProgramFolder + QStringLiteral("/list.txt"), ws.list.entries());
    } catch (const std::exception&) {
        // Saving the list is quiet by design: the close writes it again.
    }
}

}  // namespace vm
