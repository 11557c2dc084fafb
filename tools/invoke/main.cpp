// tiko-mer-invoke NAME ['JSON']: runs one host command by name with the real host services and
// the same per-user folders as the program, prints the JSON result (exit 0) or the error text
// (exit 1). Commands that act on the program's windows answer that they need it running.
// TIKO_INVOKE_VERSION_ENDPOINT points "check_for_update" at another version endpoint.

#include "base/clock.h"
#include "host/commands/all_commands.h"
#include "host/commands/command_dispatcher.h"
#include "host/commands/qt_task_runner.h"
#include "host/lib/app_paths.h"
#include "host/lib/secret_protector_factory.h"
#include "host/logging/log_file.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tiko-mer-invoke NAME ['JSON arguments']\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string name = argv[1];
    tiko::host::Json args = tiko::host::Json::object();
    if (argc == 3) {
        args = tiko::host::Json::parse(argv[2], nullptr, false);
        if (args.is_discarded() || !args.is_object()) {
            std::fprintf(stderr, "the arguments must be one JSON object\n");
            return 2;
        }
    }

    const tiko::host::AppPaths paths = tiko::host::resolveAppPaths();
    tiko::SystemClock clock;
    tiko::log::FileLogger logger(paths.logFile, clock);
    logger.open();

    tiko::host::QtTaskRunner tasks;
    tiko::host::CommandDispatcher dispatcher(tasks);
    const auto secretProtector = tiko::host::makeSecretProtector(paths);
    tiko::host::CommandEnvironment environment;
    environment.ai = tiko::ai::AiCommandContext{paths.appData, secretProtector.get(), {}, &logger};
    environment.avatars = tiko::avatars::AvatarCommandContext{paths.appData, &logger};
    // For trying the version check against a local server; any address is taken here, while
    // the program's own TIKO_MER_VERSION_ENDPOINT takes loopback addresses only.
    if (const QString endpoint = qEnvironmentVariable("TIKO_INVOKE_VERSION_ENDPOINT");
        !endpoint.isEmpty()) {
        environment.update.endpointUrl = endpoint.toStdString();
    }
    tiko::host::registerAllCommands(dispatcher, environment);

    int status = 1;
    dispatcher.invoke(name, args, [&status](tiko::host::CommandResult result) {
        if (result.ok()) {
            std::printf("%s\n", result.value().dump().c_str());
            status = 0;
        } else {
            std::printf("%s\n", result.error().c_str());
            status = 1;
        }
        std::fflush(stdout);
        QCoreApplication::exit(status);
    });
    app.exec();
    tasks.waitForBackgroundWork();
    return status;
}
