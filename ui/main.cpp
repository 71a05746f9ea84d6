#include "BrellocApplication.h"
#include "UnitBrelloc.h"

#include "StandardDescriptors.h"

#include <QIcon>

int main(int argc, char** argv)
{
    // A closed standard output is not reused by the next file opened (the
    // display connection, say): a figure saved to /dev/stdout then says so.
    brelloc::ReserveStandardDescriptors();
    brelloc::BrellocApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/glyphs/brelloc.png")));
    application.setDesktopFileName(QStringLiteral("org.brelloc.Brelloc"));
    try {
        brelloc::TFormBrelloc form;
        form.show();
        application.exec();
    } catch (...) {
        // Failing to start is shown, and the program ends.
        application.ShowException(brelloc::CurrentExceptionMessage());
    }
    return 0;
}
