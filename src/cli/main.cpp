#include "cli/CliApp.h"
#include "cli/PdfApplication.h"
#include "cli/Terminal.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = zarvo::cli::makeApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Zarvo"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    zarvo::cli::CliApp cli(out, err, zarvo::cli::standardOutputIsTerminal());
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int status = cli.run(args);
    out.flush();
    err.flush();
    return status;
}
