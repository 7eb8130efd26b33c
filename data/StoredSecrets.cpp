/*
 * Seals secrets kept in database columns and opens them again with a key file found through
 * ConfigCaminhos.ini. The list in columns() drives both database passes: the check before a key
 * file is made for a new installation, and the sealing of values still stored in clear. Both tell
 * sealed values by the prefix SealedText::kPrefix. Reading goes through reveal, which either
 * returns the clear text or throws an error telling the user which field to fill in again.
 */
#include "data/StoredSecrets.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/SealedText.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kKeyFileSection = QStringLiteral("Seguranca");
const QString kKeyFileSetting = QStringLiteral("ArquivoChave");
const QString kDefaultKeyFile = QStringLiteral("ChaveSegredos.key");

const QString kEmpresaNFe =
    QStringLiteral("Cadastro da Empresa, aba \"Configura Dados NF-e\"");

// The field a user types the secret in, and where that field is.
struct SecretField
{
    QString field;
    QString where;
};

// Supplies the wording for reveal's error, so a new Secret needs a case here as well as a row in
// columns().
SecretField fieldOf(StoredSecrets::Secret secret)
{
    using S = StoredSecrets::Secret;
    switch (secret) {
    case S::CertificadoSenha:
        return {QStringLiteral("\"Senha do Certificado\""),
                QStringLiteral("Cadastro da Empresa, aba \"Configurações NF-e Tuca\"")};
    case S::EmailSenha:
        return {QStringLiteral("\"Senha\" do e-mail (SMTP)"), kEmpresaNFe};
    case S::ProxySenha:
        return {QStringLiteral("\"Proxy Senha\""), kEmpresaNFe};
    case S::CodigoCSC:
        return {QStringLiteral("\"ID CSC NFC-e\""), kEmpresaNFe};
    case S::CodigoCSCIdToken:
        return {QStringLiteral("\"Código CSC Token NFC-e\""), kEmpresaNFe};
    case S::SmsSenha:
        return {QStringLiteral("\"Senha\" da conta de SMS"),
                QStringLiteral("cadastro Sms Corporativo")};
    case S::SatCodigoAtivacao:
        return {QStringLiteral("\"Código de Ativação\" do SAT"),
                QStringLiteral("Cadastro do SAT")};
    }
    // Reached only by a value outside the cases above; the error would then show an empty field
    // and place.
    return {};
}

} // namespace

namespace StoredSecrets {

// A column missing from this list is neither sealed by sealClearValues nor looked at before a key
// file is made. The names are put straight into SQL text, so they must stay fixed identifiers and
// never come from input.
const std::vector<Column> &columns()
{
    // Widths for the sealed text of the longest value, at three bytes a character.
    static const std::vector<Column> list = {
        {"NFE_CONFIGURACAO", "ID", "CERTIFICADO_DIGITAL_SENHA", Secret::CertificadoSenha, 100, 450},
        {"NFE_CONFIGURACAO", "ID", "EMAIL_SENHA", Secret::EmailSenha, 100, 450},
        {"NFE_CONFIGURACAO", "ID", "WEBSERVICE_PROXY_SENHA", Secret::ProxySenha, 100, 450},
        {"NFE_CONFIGURACAO", "ID", "CODIGO_CSC", Secret::CodigoCSC, 50, 250},
        {"NFE_CONFIGURACAO", "ID", "CODIGO_CSC_IDTOKEN", Secret::CodigoCSCIdToken, 50, 250},
        {"EMPRESAS_SMS", "ID", "SENHA", Secret::SmsSenha, 12, 100},
        {"SAT", "ID", "CODIGO_ATIVACAO", Secret::SatCodigoAtivacao, 50, 250},
    };
    return list;
}

// The setting is read again on each call. A blank one means the default file in the program
// folder, a relative one is taken from that folder, and an absolute one is used as it stands. The
// parts are joined without a separator, so the folder path has to end with one.
QString keyFilePath()
{
    const QString folder = ProgramFolder::path();
    const QString setting = IniFile::read(folder + QStringLiteral("ConfigCaminhos.ini"),
                                          kKeyFileSection, kKeyFileSetting)
                                .trimmed();
    if (setting.isEmpty())
        return folder + kDefaultKeyFile;
    return QDir::isAbsolutePath(setting) ? setting : folder + setting;
}

QString seal(const QString &clear)
{
    return SealedText::seal(clear, keyFilePath());
}

bool isSealed(const QString &stored)
{
    return SealedText::isSealed(stored);
}

// Accepts both sealed and clear values, so callers need not test isSealed first, and columns not
// yet converted by sealClearValues still read correctly.
QString reveal(const QString &stored, Secret secret)
{
    const QString keyFile = keyFilePath();
    QString clear;
    QString why;
    // The two successful results return at once; each of the others only sets the reason and goes
    // on to the common error below.
    switch (SealedText::open(stored, keyFile, clear)) {
    case SealedText::Opening::Clear:
    case SealedText::Opening::Opened:
        return clear;
    case SealedText::Opening::NoKeyFile:
        why = QStringLiteral("o arquivo de chave não existe neste computador.");
        break;
    case SealedText::Opening::BadKeyFile:
        why = QStringLiteral("o arquivo de chave não pôde ser lido ou está danificado.");
        break;
    case SealedText::Opening::OtherKey:
        why = QStringLiteral("o valor foi gravado com outra chave, não com a do arquivo de chave "
                             "deste computador.");
        break;
    case SealedText::Opening::Damaged:
        why = QStringLiteral("o valor gravado está danificado.");
        break;
    }
    const SecretField f = fieldOf(secret);
    throw Error(QStringLiteral("Não foi possível ler o valor gravado de %1 (%2): %3\n"
                               "Digite o valor de novo nesse campo e salve o cadastro, ou copie "
                               "para este computador o arquivo de chave do computador em que ele "
                               "foi gravado: %4 (configuração %5 da seção %6 do "
                               "ConfigCaminhos.ini).")
                    .arg(f.field, f.where, why, keyFile, kKeyFileSetting, kKeyFileSection));
}

// Makes a key file only when none exists and no listed column holds a sealed value. A new key
// could not open values sealed with another one, and its presence would hide that the right file
// still has to be copied here.
bool makeKeyFileForNewInstallation(SqlConnection &connection)
{
    const QString keyFile = keyFilePath();
    if (QFileInfo::exists(keyFile))
        return false;
    for (const Column &c : columns()) {
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        // Asks the Firebird catalogue first, because selecting from a column the database lacks
        // would fail.
        if (!connection.exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE "
                                              "RDB$RELATION_NAME = :pa0 AND RDB$FIELD_NAME = :pa1"),
                               {table, column}))
            continue;
        // One sealed value in any column is enough to stop: the database already belongs to some
        // other key file.
        if (connection.exists(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 STARTING WITH :pa0")
                                  .arg(table, column),
                              {SealedText::kPrefix}))
            return false;
    }
    return SealedText::makeKeyFileIfMissing(keyFile);
}

// Returns how many values it sealed. It can be run again: values that already start with the
// prefix are filtered out, so none is sealed twice.
int sealClearValues(SqlConnection &connection)
{
    int sealed = 0;
    for (const Column &c : columns()) {
        const QString table = QLatin1String(c.table);
        const QString key = QLatin1String(c.key);
        const QString column = QLatin1String(c.column);
        // An older database may not have the column yet: it holds nothing to seal.
        if (!connection.exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE "
                                              "RDB$RELATION_NAME = :pa0 AND RDB$FIELD_NAME = :pa1"),
                               {table, column}))
            continue;
        // The rows are gathered first and the query ends with the inner block, so no cursor is
        // still reading the table when the updates change it.
        QList<std::pair<QVariant, QString>> clear;
        {
            QSqlQuery q = connection.query(
                QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %2 <> '' "
                               "AND %2 NOT STARTING WITH :pa0")
                    .arg(key, column, table),
                {SealedText::kPrefix});
            while (q.next())
                clear.append({q.value(0), q.value(1).toString()});
        }
        for (const auto &[id, value] : clear) {
            // A text of blanks is no secret: it stays as it is.
            if (value.trimmed().isEmpty())
                continue;
            // Seals the value as stored, with its outer blanks; the trim above serves only the
            // test.
            connection.execute(QStringLiteral("UPDATE %1 SET %2 = :pa0 WHERE %3 = :pa1")
                                   .arg(table, column, key),
                               {seal(value), id});
            ++sealed;
        }
    }
    return sealed;
}

// Judges by the name alone, ignoring case and without consulting columns(). The long words match
// anywhere, so CODIGO_CSC_IDTOKEN is caught by TOKEN, while the short forms need a part between
// underscores: PW must be the whole part, CSC only its beginning.
bool nameSaysSecret(const QString &column)
{
    static const char *const kWords[] = {"SENHA", "PASSWORD", "PASSWD", "SECRET", "SEGREDO",
                                         "TOKEN"};
    const QString name = column.toUpper();
    for (const char *w : kWords)
        if (name.contains(QLatin1String(w)))
            return true;
    // The CSC and the short forms of a password as words of the name (CODIGO_CSC,
    // PW_GERENTE), not as letters inside another word.
    for (const QString &part : name.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1String("CSC")) || part == QLatin1String("PW")
            || part == QLatin1String("PWD"))
            return true;
    return false;
}

} // namespace StoredSecrets
