/*
 * Turns the command line into an AdminArguments value, collecting faults as messages in errors
 * instead of stopping at the first. parse() settles the session language before anything else,
 * takes defaults from the log-in settings, then walks the arguments once, acting on options and
 * setting bare words aside as operands. Only after the walk are operands placed and options
 * checked against the command, since an option may come before the command it belongs to. usage()
 * and helpText() pick their text by the language that parse() has set, so they belong after it.
 */
#include "AdminArguments.h"

#include "masterdata/Kinds.h"

#include "suite/SuiteTexts.h"

#include "db/ConnectionSettings.h"

using suite::SuiteTexts;

namespace {

// Scans for --language ahead of the main walk, because even a fault in the first argument must be
// worded in the session's language. The option wins over the environment; without either the
// answer is 1, Portuguese. Only the first --language counts, and one at the very end of the line
// has no value and is passed over here.
int sessionLanguage(const QStringList& arguments)
{
    const int option = arguments.indexOf(QStringLiteral("--language"));
    if (option >= 0 && option + 1 < arguments.size())
        return arguments.at(option + 1).toInt();
    // This is the POSIX order of precedence for messages, and the first variable that isn't empty
    // decides alone. With LC_ALL empty and both others set, LC_MESSAGES is used and LANG isn't
    // looked at.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return SuiteTexts::languageOfLocale(qEnvironmentVariable(variable));
    return 1;
}

// Matches the exact lower-case word, so Create is no command. None stands for an unknown name,
// which parse() reports.
AdminArguments::Command commandNamed(const QString& name)
{
    if (name == QLatin1String("create"))
        return AdminArguments::Command::Create;
    if (name == QLatin1String("upgrade"))
        return AdminArguments::Command::Upgrade;
    if (name == QLatin1String("check"))
        return AdminArguments::Command::Check;
    if (name == QLatin1String("import"))
        return AdminArguments::Command::Import;
    if (name == QLatin1String("export"))
        return AdminArguments::Command::Export;
    if (name == QLatin1String("template"))
        return AdminArguments::Command::Template;
    return AdminArguments::Command::None;
}

QString unexpected(const QString& argument)
{
    return SuiteTexts::pick("argumento inesperado: %1", "argumento inesperado: %1", "unexpected argument: %1").arg(argument);
}

// Takes flags for what was given instead of testing the values, so a --company whose code was
// refused still counts as given and draws no second complaint. The two conditions exclude each
// other, so at most one message is added: --demo with --admin gets the first, --company alone the
// second.
void checkCreate(AdminArguments& args, bool companyGiven, bool adminGiven)
{
    if (args.demo && (companyGiven || adminGiven))
        args.errors << SuiteTexts::pick("--demo não leva --company nem --admin.", "--demo no lleva --company ni --admin.",
                                        "--demo takes neither --company nor --admin.");
    if (!args.demo && (!companyGiven || !adminGiven))
        args.errors << SuiteTexts::pick("create pede --company CÓDIGO NOME e --admin USUÁRIO (ou --demo).",
                                        "create pide --company CÓDIGO NOMBRE y --admin USUARIO (o --demo).",
                                        "create needs --company CODE NAME and --admin USER (or --demo).");
}

// The command's operands in their places: import and export TARGET KIND FILE,
// template KIND FILE, every other command TARGET. False when some are missing.
bool placeOperands(AdminArguments& args, const QStringList& operands)
{
    using Command = AdminArguments::Command;
    const bool data = args.command == Command::Import || args.command == Command::Export;
    const int wanted = data ? 3 : args.command == Command::Template ? 2 : 1;
    // Surplus operands are reported but don't make the placing fail: check A B reports B, keeps A
    // as the target and returns true.
    for (int i = wanted; i < operands.size(); ++i)
        args.errors << unexpected(operands.at(i));
    // Nothing is filled in when operands are missing, so kind stays empty and checkKind() adds
    // nothing to the usage text.
    if (operands.size() < wanted)
        return false;
    // next lets a template, which has no target, start with its kind. For import T K F the target
    // takes index 0, the kind 1 and the file 2; for template K F the kind takes 0 and the file 1.
    int next = 0;
    if (args.command != Command::Template)
        args.target = operands.at(next++);
    if (data || args.command == Command::Template) {
        args.kind = operands.at(next++);
        args.file = operands.at(next++);
    }
    return true;
}

// An empty kind passes, as commands without a kind and lines with missing operands leave it so.
void checkKind(AdminArguments& args)
{
    if (args.kind.isEmpty() || masterdata::Kinds::find(args.kind))
        return;
    // Both values go into a single arg() call, which fills the places in one pass, so a %2 typed
    // as part of the kind stays as typed.
    args.errors << SuiteTexts::pick("tipo de cadastro desconhecido: %1 (tipos: %2)", "tipo de registro desconocido: %1 (tipos: %2)",
                                    "unknown kind of master data: %1 (kinds: %2)")
                       .arg(args.kind, masterdata::Kinds::names().join(QStringLiteral(", ")));
}

} // namespace

// Returns what could be read even when errors isn't empty, so a caller must look at help, version
// and errors before acting on the command.
AdminArguments AdminArguments::parse(const QStringList& arguments)
{
    AdminArguments args;
    args.language = sessionLanguage(arguments);
    // Has to come before the first pick(), or the messages of the walk would come out in whatever
    // language was set before.
    SuiteTexts::setLanguage(args.language);
    const db::ConnectionSettings settings = db::ConnectionSettings::load();
    // Only a default: a --user met in the walk replaces it.
    args.user = settings.userName;
    // The driver in the settings, not the look of the target, decides between file and server.
    args.onServer = db::ConnectionSettings::namesServer(settings.driverName);
    bool companyGiven = false;
    bool adminGiven = false;
    QStringList operands;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // An option that lacks its value fails its own test below and falls to the last branch, so
        // a trailing --user is reported as an unexpected argument.
        const bool hasValue = i + 1 < arguments.size();
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            args.help = true;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            args.version = true;
        } else if (arg == QLatin1String("--language") && hasValue) {
            // Steps over the value, which sessionLanguage() has read already; otherwise the 2 of
            // --language 2 would be taken for a command or an operand.
            ++i;
        } else if (arg == QLatin1String("--user") && hasValue) {
            args.user = arguments.at(++i);
        } else if (arg == QLatin1String("--company") && i + 2 < arguments.size()) {
            // Two values must follow. In create T --company 5 they don't, so --company is reported
            // as unexpected and 5 goes on as an operand, to be reported as surplus by
            // placeOperands().
            bool ok = false;
            args.companyCode = arguments.at(++i).toLongLong(&ok);
            // Must come before the name is taken: arguments.at(i) is still the code here, and one
            // step later the message would quote the name. The code is 0 when the conversion
            // fails.
            if (!ok)
                args.errors << SuiteTexts::pick("--company espera um código numérico: %1",
                                                "--company espera un código numérico: %1",
                                                "--company expects a numeric code: %1").arg(arguments.at(i));
            args.companyName = arguments.at(++i);
            companyGiven = true;
        } else if (arg == QLatin1String("--admin") && hasValue) {
            args.adminUser = arguments.at(++i);
            adminGiven = true;
        } else if (arg == QLatin1String("--demo")) {
            args.demo = true;
        } else if (arg == QLatin1String("--check")) {
            args.checkOnly = true;
        } else if (arg == QLatin1String("--update")) {
            args.update = true;
        } else if (arg == QLatin1String("--scale") && hasValue) {
            bool ok = false;
            args.scale = arguments.at(++i).toInt(&ok);
            // Refuses both abc, where ok is false, and 0, which converts but is too small; 1 is
            // the lowest scale let through.
            if (!ok || args.scale < 1)
                args.errors << SuiteTexts::pick("--scale espera um número inteiro positivo: %1",
                                                "--scale espera un número entero positivo: %1",
                                                "--scale expects a positive whole number: %1").arg(arguments.at(i));
        } else if (args.command == Command::None && !arg.startsWith(QLatin1Char('-'))) {
            // Bare words are told apart by whether a command is known yet: one that names a
            // command sets it, and those after it become operands. Options may therefore stand
            // anywhere among them, as in --demo create T.
            args.command = commandNamed(arg);
            if (args.command == Command::None)
                args.errors << SuiteTexts::pick("comando desconhecido: %1", "comando desconocido: %1", "unknown command: %1")
                                   .arg(arg);
        } else if (!arg.startsWith(QLatin1Char('-'))) {
            operands << arg;
        } else {
            args.errors << unexpected(arg);
        }
    }
    // Help and version need no command, so the checks that would ask for one are skipped. Faults
    // found during the walk stay in errors.
    if (args.help || args.version)
        return args;
    // placeOperands() does its work inside this condition, and the short circuit keeps it from
    // running without a command. When it returns false, the usage text is added and the option
    // checks in the branches below are passed over.
    if (args.command == Command::None || !placeOperands(args, operands))
        args.errors << usage();
    else if (args.command == Command::Create)
        checkCreate(args, companyGiven, adminGiven);
    else if (companyGiven || adminGiven || args.demo)
        args.errors << SuiteTexts::pick("--company, --admin e --demo são opções de create.",
                                        "--company, --admin y --demo son opciones de create.",
                                        "--company, --admin and --demo are options of create.");
    // Stands apart from the chain above so that its message can join another: create T --update
    // gets both the complaint about the missing --company and --admin and this one.
    if ((args.checkOnly || args.update) && args.command != Command::Import)
        args.errors << SuiteTexts::pick("--check e --update são opções de import.", "--check y --update son opciones de import.",
                                        "--check and --update are options of import.");
    checkKind(args);
    return args;
}

// Adjacent literals join into one string, so only the commas after a closing quote part the three
// languages. parse() also uses this text as an error message, when the command or an operand is
// missing.
QString AdminArguments::usage()
{
    return SuiteTexts::pick(
        "uso: talvo-admin create DESTINO --company CÓDIGO NOME --admin USUÁRIO | create DESTINO --demo [--scale N] | "
        "upgrade DESTINO | check DESTINO | import DESTINO TIPO ARQUIVO [--check] [--update] | export DESTINO TIPO ARQUIVO | "
        "template TIPO ARQUIVO",
        "uso: talvo-admin create DESTINO --company CÓDIGO NOMBRE --admin USUARIO | create DESTINO --demo [--scale N] | "
        "upgrade DESTINO | check DESTINO | import DESTINO TIPO ARCHIVO [--check] [--update] | export DESTINO TIPO ARCHIVO | "
        "template TIPO ARCHIVO",
        "usage: talvo-admin create TARGET --company CODE NAME --admin USER | create TARGET --demo [--scale N] | "
        "upgrade TARGET | check TARGET | import TARGET KIND FILE [--check] [--update] | export TARGET KIND FILE | "
        "template KIND FILE");
}

// arg() runs after pick(), so each language's text must keep its own %1; the list of kinds then
// follows Kinds::names() without an edit here. Lines are broken by hand, so a changed one has to
// be wrapped again in each language.
QString AdminArguments::helpText()
{
    return SuiteTexts::pick(
        "Uso: talvo-admin COMANDO DESTINO [OPÇÕES]\n"
        "Administra um banco da suíte: um arquivo do banco embutido ou, com TALVO_DRIVER=POSTGRESQL (ou DRIVER nas\n"
        "configurações de log-in), o banco de um servidor, servidor[:porta]/banco, como dono do banco (--user) com a\n"
        "senha das configurações de log-in.\n"
        "\n"
        "Comandos:\n"
        "  create DESTINO --company CÓDIGO NOME --admin USUÁRIO\n"
        "                  cria uma suíte vazia: o esquema, os objetos do servidor, as sequências, a configuração,\n"
        "                  a empresa e o administrador, com todos os direitos\n"
        "  create DESTINO --demo [--scale N]\n"
        "                  cria o banco de demonstração (o mesmo de talvo-sql --create-demo)\n"
        "  upgrade DESTINO leva o banco à versão do esquema deste programa, passo a passo (num arquivo, depois de uma\n"
        "                  cópia de segurança ao lado dele) e diz o que fez\n"
        "  check DESTINO   verifica integridade, chaves estrangeiras, versão do esquema, sequências, anexos e\n"
        "                  relatórios; termina com 0 só quando tudo está bem\n"
        "  import DESTINO TIPO ARQUIVO [--check] [--update]\n"
        "                  carrega um cadastro de um arquivo CSV ou XLSX: confere o arquivo inteiro e, sem nenhuma\n"
        "                  recusa, grava tudo numa transação; cada recusa diz linha, coluna e motivo. --check só confere;\n"
        "                  --update altera as chaves que já existem (sem ele, são recusadas)\n"
        "  export DESTINO TIPO ARQUIVO\n"
        "                  grava um cadastro num arquivo .csv ou .xlsx que import lê de volta\n"
        "  template TIPO ARQUIVO\n"
        "                  grava o arquivo vazio de um cadastro: o cabeçalho e uma linha de exemplo\n"
        "Tipos, na ordem de carga: %1\n"
        "\n"
        "Opções:\n"
        "  --user NOME     usuário do banco (padrão: TALVO_USER_NAME ou o arquivo de configuração)\n"
        "  --language N    idioma das mensagens: 1 português, 2 espanhol, 3 inglês (padrão: o do ambiente, LANG)\n"
        "  -h, --help      mostra esta ajuda\n"
        "  -v, --version   mostra a versão do programa e a do esquema\n"
        "Senha do papel TALVO_USER num banco novo: TALVO_ROLE_PASSWORD.\n",
        "Uso: talvo-admin COMANDO DESTINO [OPCIONES]\n"
        "Administra una base de la suite: un archivo de la base embebida o, con TALVO_DRIVER=POSTGRESQL (o DRIVER en\n"
        "la configuración de inicio de sesión), la base de un servidor, servidor[:puerto]/base, como dueño de la base\n"
        "(--user) con la contraseña de la configuración de inicio de sesión.\n"
        "\n"
        "Comandos:\n"
        "  create DESTINO --company CÓDIGO NOMBRE --admin USUARIO\n"
        "                  crea una suite vacía: el esquema, los objetos del servidor, las secuencias, la\n"
        "                  configuración, la empresa y el administrador, con todos los derechos\n"
        "  create DESTINO --demo [--scale N]\n"
        "                  crea la base de demostración (la misma de talvo-sql --create-demo)\n"
        "  upgrade DESTINO lleva la base a la versión del esquema de este programa, paso a paso (en un archivo,\n"
        "                  después de una copia de seguridad a su lado) y dice lo que hizo\n"
        "  check DESTINO   verifica integridad, claves foráneas, versión del esquema, secuencias, adjuntos e\n"
        "                  informes; termina con 0 solo cuando todo está bien\n"
        "  import DESTINO TIPO ARCHIVO [--check] [--update]\n"
        "                  carga un registro de un archivo CSV o XLSX: revisa el archivo entero y, sin ningún\n"
        "                  rechazo, graba todo en una transacción; cada rechazo dice línea, columna y motivo. --check\n"
        "                  solo revisa; --update cambia las claves que ya existen (sin él, se rechazan)\n"
        "  export DESTINO TIPO ARCHIVO\n"
        "                  graba un registro en un archivo .csv o .xlsx que import lee de vuelta\n"
        "  template TIPO ARCHIVO\n"
        "                  graba el archivo vacío de un registro: el encabezado y una línea de ejemplo\n"
        "Tipos, en el orden de carga: %1\n"
        "\n"
        "Opciones:\n"
        "  --user NOMBRE   usuario de la base (por omisión: TALVO_USER_NAME o el archivo de configuración)\n"
        "  --language N    idioma de los mensajes: 1 portugués, 2 español, 3 inglés (por omisión: el del entorno, LANG)\n"
        "  -h, --help      muestra esta ayuda\n"
        "  -v, --version   muestra la versión del programa y la del esquema\n"
        "Contraseña del rol TALVO_USER en una base nueva: TALVO_ROLE_PASSWORD.\n",
        "Usage: talvo-admin COMMAND TARGET [OPTIONS]\n"
        "Administers a suite database: a file of the embedded database or, with TALVO_DRIVER=POSTGRESQL (or DRIVER in\n"
        "the log-in settings), a server's database, host[:port]/database, as the database's owner (--user) with the\n"
        "log-in settings' password.\n"
        "\n"
        "Commands:\n"
        "  create TARGET --company CODE NAME --admin USER\n"
        "                  creates an empty suite: the schema, the server objects, the sequences, the settings,\n"
        "                  the company and the administrator, with every right\n"
        "  create TARGET --demo [--scale N]\n"
        "                  creates the demo database (the same as talvo-sql --create-demo)\n"
        "  upgrade TARGET  brings the database to this program's schema version, step by step (on a file, after a\n"
        "                  backup copy beside it) and says what it did\n"
        "  check TARGET    checks integrity, foreign keys, the schema version, sequences, attachments and reports;\n"
        "                  exits with 0 only when all is well\n"
        "  import TARGET KIND FILE [--check] [--update]\n"
        "                  loads master data from a CSV or XLSX file: checks the whole file and, when nothing is\n"
        "                  refused, writes it all in one transaction; each refusal names line, column and why.\n"
        "                  --check only checks; --update changes the keys that exist (refused without it)\n"
        "  export TARGET KIND FILE\n"
        "                  writes master data to a .csv or .xlsx file that import reads back\n"
        "  template KIND FILE\n"
        "                  writes the empty file of a kind: the header and one example row\n"
        "Kinds, in loading order: %1\n"
        "\n"
        "Options:\n"
        "  --user NAME     database user (default: TALVO_USER_NAME or the settings file)\n"
        "  --language N    language of the messages: 1 Portuguese, 2 Spanish, 3 English (default: the environment's, LANG)\n"
        "  -h, --help      shows this help\n"
        "  -v, --version   shows the program's version and the schema's\n"
        "The role TALVO_USER's password in a new database: TALVO_ROLE_PASSWORD.\n")
        .arg(masterdata::Kinds::names().join(QStringLiteral(", ")));
}
