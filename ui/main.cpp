#include "BrellocApplication.h"
#include "UnitBrelloc.h"

#include "StandardDescriptors.h"

#include <QIcon>

#include <csignal>

int main(int argc, char** argv)
{
    // A closed standard output is not reused by the next file opened, and
    // a figure saved to a pipe whose reader has gone fails like any other
    // write instead of ending the program.
    brelloc::ReserveStandardDescriptors();
    std::signal(SIGPIPE, SIG_IGN);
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
