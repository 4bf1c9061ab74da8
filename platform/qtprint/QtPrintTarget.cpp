// The desktop print target on Qt's printer, built as a module of its own that the printer loads
// at the first print. It uses the program's own platform code (errors), which the program exports
// to it.
#include "platform/Errors.h"
#include "platform/system/Printer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

class QtPrintTarget : public PrintTarget {
public:
    QtPrintTarget()
        : printer_(QPrinter::HighResolution)
    {
    }

    QPainter& beginJob(const QString& title) override
    {
        printer_.setDocName(title);
        if (!painter_.begin(&printer_))
            throw PrinterError(QStringLiteral("Printer selected is not valid"));
        return painter_;
    }
    void newPage() override
    {
        if (!printer_.newPage())
            throw PrinterError(QStringLiteral("Printer selected is not valid"));
    }
    void endJob() override { painter_.end(); }
    void abortJob() override
    {
        printer_.abort();
        painter_.end();
    }
    bool chooseInDialog(QWidget* parent) override
    {
        QPrintDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPrinter printer_;
    QPainter painter_;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::PrintTarget* platform_createQtPrintTarget()
{
    return new platform::QtPrintTarget();
}
