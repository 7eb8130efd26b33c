#pragma once

#include <QString>

#include <vector>

class SqlConnection;

// The secrets the database keeps for the installation: the certificate, e-mail and proxy
// passwords of the NF-e settings, the NFC-e CSC and its identifier, the SMS accounts'
// passwords and the SAT devices' activation codes. They are stored sealed under the installation's key file (see SealedText), so a
// copy of the database alone gives none of them away; each is opened only where it is used
// (signing, sending mail, the QR code, the SMS call). The key file's path is the setting
// ArquivoChave of section Seguranca of ConfigCaminhos.ini (relative to the program folder;
// ChaveSegredos.key there when it is not set). It is backed up with the database: without it
// the secrets have to be typed again.
namespace StoredSecrets {

enum class Secret {
    CertificadoSenha,
    EmailSenha,
    ProxySenha,
    CodigoCSC,
    CodigoCSCIdToken,
    SmsSenha,
    SatCodigoAtivacao,
};

struct Column
{
    const char *table;
    const char *key;    // the table's key column
    const char *column;
    Secret secret;
    int maxClear;       // the longest clear value the screens take, in characters
    int width;          // the column's width: the sealed text of the longest clear value
};

// Every sealed column.
const std::vector<Column> &columns();

QString keyFilePath();

// The sealed text of a clear value (empty stays empty). An Error when the key file can be
// neither read nor made.
QString seal(const QString &clear);

// The clear text of a stored value. A value that cannot be opened (key file missing or
// another, value damaged) is an Error whose message says which setting to type again, and
// where; the caller sends nothing.
QString reveal(const QString &stored, Secret secret);

bool isSealed(const QString &stored);

// The installation's own key file, made at its first start: when the key file does not exist
// and the database holds no sealed value yet. A database whose values were sealed elsewhere
// (a workstation joining a shared database) needs the file of the workstation that sealed
// them, so none is made then. Answers whether one was made; an Error when it cannot be.
bool makeKeyFileForNewInstallation(SqlConnection &connection);

// Seals the values that are still stored in the clear; answers how many. Used by the schema
// upgrade: the key file is made only when there is something to seal. A column the database
// does not have yet is passed over. The engine keeps the clear values it replaced in the file
// (older record versions, then freed space) until the file is written anew: the upgrade does
// that after sealing.
int sealClearValues(SqlConnection &connection);

// Whether a column's name says it holds a password, a secret, a CSC or a token ("SENHA",
// "EMAIL_SENHA", "CODIGO_CSC_IDTOKEN", "API_SECRET", ...): such a column's value never goes
// into an audit row unless a screen declares it is no secret.
bool nameSaysSecret(const QString &column);

} // namespace StoredSecrets
