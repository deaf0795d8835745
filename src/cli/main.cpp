#include "cli/CliApp.h"
#include "cli/PdfApplication.h"
#include "cli/Terminal.h"
#include "common/LocaleArguments.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    // The arguments' character set is the locale's (a GB18030 one, say), not always UTF-8.
    std::setlocale(LC_CTYPE, "");
    const std::unique_ptr<QCoreApplication> app = zarvo::cli::makeApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Zarvo"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    zarvo::cli::CliApp cli(out, err, zarvo::cli::standardOutputIsTerminal(),
                           zarvo::cli::standardErrorIsTerminal());
    // argv as the application left it, without the options Qt took for itself.
    QStringList args = zarvo::localeArguments(argc, argv);
    args.removeFirst();
    const int status = cli.run(args);
    out.flush();
    err.flush();
    return status;
}
