/*
 * Each execute() asks the shared dialog service and stores the answer only when one comes back. A
 * cancelled dialog therefore leaves the kept value unchanged and returns false.
 */
#include "platform/controls/DialogComponents.h"

#include "platform/system/Printer.h"

namespace platform {

bool ColorDialog::execute()
{
    const std::optional<QColor> chosen = dialogs().chooseColor(color_);
    if (!chosen)
        return false;
    color_ = *chosen;
    return true;
}

bool FontDialog::execute()
{
    const std::optional<FontChoice> chosen = dialogs().chooseFont(font_);
    if (!chosen)
        return false;
    font_ = *chosen;
    return true;
}

bool PictureFileDialog::execute()
{
    const std::optional<QString> chosen
        = mode_ == Mode::Open ? dialogs().openPicture(options_) : dialogs().savePicture(options_);
    if (!chosen)
        return false;
    options_.fileName = *chosen;
    return true;
}

bool PrintDialog::execute()
{
    // The service's answer is returned as is; nothing is kept in this object.
    return dialogs().choosePrinter(printer());
}

} // namespace platform
