#pragma once

namespace vm {

class AboutWindow;
class CompressionDialog;
class ExtraOptionsDialog;
class FormatDialog;
class InscriptionDialog;

// The windows the main window opens on request. Each is made once, after the session has been
// restored, and kept until the program ends.
struct OptionDialogs {
    FormatDialog* format = nullptr;
    AboutWindow* about = nullptr;
    InscriptionDialog* inscription = nullptr;
    CompressionDialog* compression = nullptr;
    ExtraOptionsDialog* extra = nullptr;
};

}  // namespace vm
