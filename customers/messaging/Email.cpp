/*
 * Keeps the mail settings in ini files, sends and tests mail over SMTP, and reports whether the
 * machine has a network. Both EnviarEmailSMTP and TestarContaSMTP pass through contaSmtp, which
 * turns host, port and login into client settings and picks the encryption by port. They show
 * their own messages for the failures they handle and give the caller only true or false.
 * Passwords are protected on writing and revealed on reading with one shared key text, and the
 * message body is escaped to fit on a single ini line.
 */
#include "customers/messaging/Email.h"

#include "platform/Exceptions.h"
#include "platform/net/SmtpClient.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/SecretText.h"
#include "platform/ui/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ifaddrs.h>
#include <net/if.h>

namespace {

// Section of the settings file shared by the account, the CA file and the ConectarEm entry.
const QString kSecao = QStringLiteral("CaminhoEmail");
// Passed to both protect and reveal, also for the developer's account. Changing it would part the
// code from the passwords already stored.
const QString kChave = QStringLiteral("EmailSMTP");

// Line breaks of the message go into the one-line ini value as "\n" (and "\" as "\\").
QString paraIni(const QString &texto)
{
    // Carriage returns are dropped, so a Windows line break becomes the same two characters as a
    // plain one. The text a\b, a line break and c comes out as a\\b\nc.
    QString out;
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

// Undoes paraIni, reading pairs from left to right. In \\n the first two characters give one
// backslash and the n stays a letter; replacing \n across the whole text would wrongly make a line
// break there. A backslash before any other character, or at the very end, is kept as it is.
QString doIni(const QString &texto)
{
    QString out;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\\') && i + 1 < texto.size()) {
            const QChar n = texto.at(i + 1);
            if (n == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The position is the code that callers pass: 0 is text/plain, 1 text/html, 7 image/jpeg, 27
// application/octet-stream. New types belong at the end, since inserting one would shift the
// meaning of the numbers after it.
const char *const kTiposMIME[] = {
    "text/plain", "text/html", "text/richtext", "text/x-aiff", "audio/basic", "audio/wav",
    "image/gif", "image/jpeg", "image/pjpeg", "image/tiff", "image/x-png", "image/x-xbitmap",
    "image/bmp", "image/x-jg", "image/x-emf", "image/x-wmf", "video/avi", "video/mpeg",
    "application/postscript", "application/base64", "application/macbinhex40",
    "application/pdf", "application/x-compressed", "application/x-zip-compressed",
    "application/x-gzip-compressed", "application/java", "application/x-msdownload",
    "application/octet-stream", "multipart/mixed", "multipart/relative", "multipart/digest",
    "multipart/alternative", "multipart/related", "multipart/report", "multipart/signed",
    "multipart/encrypted"};

// Throws ConversionError when the port is empty or not a whole number, such as "58x", so callers
// build the settings inside their try block.
SmtpClient::Settings contaSmtp(const QString &host, const QString &porta, const QString &usuario,
                               const QString &senha)
{
    bool ok = false;
    const int numero = porta.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(porta));
    SmtpClient::Settings s;
    s.host = host;
    s.port = numero;
    // Port 25 uses STARTTLS when the server offers it, 465 speaks TLS from the first byte, and
    // every other port, such as 587 or 2525, asks for STARTTLS.
    s.security = numero == 25    ? SmtpClient::Security::StartTlsWhenOffered
                 : numero == 465 ? SmtpClient::Security::ImplicitTls
                                 : SmtpClient::Security::StartTls;
    s.tlsSetting = QStringLiteral("Informe em \"Porta\" da configuração de e-mail a porta de "
                                  "conexão segura do servidor (465, ou 587 com STARTTLS).");
    s.user = usuario;
    s.password = senha;
    s.minimumTls12 = true;
    // The CA file and the ConectarEm value come from the settings file on each call, even when the
    // account was typed in or is the developer's. A change there counts from the next send.
    s.caBundleFile = ArquivoCAsEmail();
    s.connectTo = IniFile::read(ConfigEmail::arquivo(), kSecao, QStringLiteral("ConectarEm"));
    // Ten seconds to connect, and sixty for the general time limit.
    s.connectTimeoutMs = 10000;
    s.timeoutMs = 60000;
    return s;
}

// The flag only adds an empty line before the last sentence, for the text shown by the test.
QString falhaSsl(bool teste)
{
    return QStringLiteral("SSL da Autenticação Segura Falhou.\n\n"
                          "Pode ser uma instabilidade temporária na \n"
                          "conexão de sua Internet.\n")
           + (teste ? QStringLiteral("\n") : QString())
           + QStringLiteral("Tente de novo agora ou mais tarde.");
}

// The prefix is empty when sending and "Teste : " when testing; the reported error goes on the
// last line.
QString falhaAutenticacao(const QString &prefixo, const QString &erro)
{
    return prefixo
           + QStringLiteral("Autenticação Falhou.\nVerifique seu Nome de Usuário e Senha ou \n"
                            "Tente de novo agora ou mais tarde.\n")
           + erro;
}

} // namespace

// The name is joined on directly, so path() has to end with a separator.
QString ConfigEmail::arquivo()
{
    return ProgramFolder::path() + QStringLiteral("ConfigCaminhosExpImp.ini");
}

// The keys must stay the same as in gravar, and the password and the message need the reverse of
// what gravar does to them.
ConfigEmail ConfigEmail::ler()
{
    const IniFile ini(arquivo());
    ConfigEmail c;
    c.usuario = ini.readString(kSecao, QStringLiteral("usuario"));
    c.senha = SecretText::reveal(ini.readString(kSecao, QStringLiteral("senha")), kChave);
    c.servidor = ini.readString(kSecao, QStringLiteral("servidor"));
    c.porta = ini.readString(kSecao, QStringLiteral("porta"));
    c.remetente = ini.readString(kSecao, QStringLiteral("remetente"));
    c.destinatario = ini.readString(kSecao, QStringLiteral("destinatario"));
    c.assunto = ini.readString(kSecao, QStringLiteral("assunto"));
    c.mensagem = doIni(ini.readString(kSecao, QStringLiteral("mensagem")));
    c.autenticacao = ini.readString(kSecao, QStringLiteral("autenticacao"));
    return c;
}

// Writes the nine account fields and returns what save() reports. ArquivoCAs and ConectarEm share
// the section but are only read by this code, so they have to be set in the file itself.
bool ConfigEmail::gravar() const
{
    IniFile ini(arquivo());
    ini.writeString(kSecao, QStringLiteral("usuario"), usuario);
    ini.writeString(kSecao, QStringLiteral("senha"), SecretText::protect(senha, kChave));
    ini.writeString(kSecao, QStringLiteral("servidor"), servidor);
    ini.writeString(kSecao, QStringLiteral("porta"), porta);
    ini.writeString(kSecao, QStringLiteral("remetente"), remetente);
    ini.writeString(kSecao, QStringLiteral("destinatario"), destinatario);
    ini.writeString(kSecao, QStringLiteral("assunto"), assunto);
    ini.writeString(kSecao, QStringLiteral("mensagem"), paraIni(mensagem));
    ini.writeString(kSecao, QStringLiteral("autenticacao"), autenticacao);
    return ini.save();
}

QString ArquivoCAsEmail()
{
    return IniFile::read(ConfigEmail::arquivo(), kSecao, QStringLiteral("ArquivoCAs")).trimmed();
}

// Reads another file, ConfigCaminhos.ini, whose name differs from the one above only by the
// missing "ExpImp".
ContaTesteDesenvolvedor ContaTesteDesenvolvedor::ler()
{
    const IniFile ini(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"));
    const QString secao = QStringLiteral("EmailTesteDesenvolvedor");
    ContaTesteDesenvolvedor c;
    c.servidor = ini.readString(secao, QStringLiteral("servidor"));
    c.porta = ini.readString(secao, QStringLiteral("porta"));
    c.usuario = ini.readString(secao, QStringLiteral("usuario"));
    c.senha = SecretText::reveal(ini.readString(secao, QStringLiteral("senha")), kChave);
    c.remetente = ini.readString(secao, QStringLiteral("remetente"));
    c.destinatario = ini.readString(secao, QStringLiteral("destinatario"));
    return c;
}

FlagsConexao FlagsConexao::doSistema()
{
    FlagsConexao f;
    ifaddrs *lista = nullptr;
    // If the interfaces cannot be listed, only the proxy variables below can still count as a
    // connection.
    if (getifaddrs(&lista) == 0) {
        for (ifaddrs *i = lista; i; i = i->ifa_next) {
            // Entries without an address, interfaces that are down and the loopback say nothing
            // about a way out. An interface may be listed once per address, which does no harm
            // because the flags are only ever set.
            if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
                continue;
            const QString nome = QString::fromLocal8Bit(i->ifa_name);
            // The name decides: ppp0 counts as a modem, and anything else, such as eth0 or wlan0,
            // as a LAN.
            if (nome.startsWith(QLatin1String("ppp")))
                f.modem = true;
            else
                f.lan = true;
        }
        freeifaddrs(lista);
    }
    for (const char *v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        if (!qEnvironmentVariable(v).trimmed().isEmpty())
            f.proxy = true;
    f.conectado = f.modem || f.lan || f.proxy;
    return f;
}

// The tests are not exclusive and each overwrites the text, so the last one that holds wins: LAN
// and proxy together give "Conexão por Proxy.". Their order is therefore the order of precedence.
bool EstadoConexaoInternet(const FlagsConexao &flags, QString &texto)
{
    if (!flags.conectado) {
        texto = QStringLiteral("Sem conexão.");
        return false;
    }
    texto.clear();
    if (flags.modem)
        texto = QStringLiteral("Conexão por Modem.");
    if (flags.lan)
        texto = QStringLiteral("Conexão por LAN.");
    if (flags.proxy)
        texto = QStringLiteral("Conexão por Proxy.");
    if (flags.modemOcupado)
        texto = QStringLiteral("Conexão por Modem Busy.");
    return true;
}

bool EstadoConexaoInternet(QString &texto)
{
    return EstadoConexaoInternet(FlagsConexao::doSistema(), texto);
}

// An index outside 0 to 35 leaves texto untouched, so callers set their default before the call.
void TipoConteudoMIME(int indice, QString &texto)
{
    if (indice >= 0 && indice < int(std::size(kTiposMIME)))
        texto = QString::fromLatin1(kTiposMIME[indice]);
}

// Builds the whole message first and connects only afterwards. Returns true once the client has
// sent it; the failures handled here show a message and return false.
bool EnviarEmailSMTP(const QString &host, const QString &porta, const QString &usuario,
                     const QString &senha, const QString &remetenteTexto,
                     const QString &remetente, const QString &destinatarios,
                     const QString &assunto, const QString &corpo, int tipoCorpo,
                     int tipoAnexo, bool confirmacaoLeitura, const QStringList &anexos)
{
    try {
        MailMessage m;
        m.date = QDateTime::currentDateTime();
        m.bodyCharset = QStringLiteral("ISO-8859-1");
        m.bodyDescription = QStringLiteral("Corpo da Mensagem");
        m.from = {remetente.trimmed(), remetenteTexto + QStringLiteral(". ")};
        m.replyTo = {{remetente.trimmed(), QString()}};
        // Commas and semicolons both separate recipients. From "x; ,y" the split gives "x", a
        // blank and "y"; SkipEmptyParts drops only parts of no length, so the inner test removes
        // the blank one.
        for (const QString &d : destinatarios.trimmed().split(QRegularExpression(QStringLiteral("[,;]")),
                                                                Qt::SkipEmptyParts))
            if (!d.trimmed().isEmpty())
                m.to << MailAddress{d.trimmed(), QString()};
        if (confirmacaoLeitura)
            m.readReceiptTo = remetente.trimmed();
        m.subject = assunto.trimmed();
        QString tipo = QStringLiteral("text/plain");
        TipoConteudoMIME(tipoCorpo, tipo);
        // A body of nothing but blanks is sent as "...". Any other is sent untrimmed.
        const QString texto = corpo.trimmed().isEmpty() ? QStringLiteral("...") : corpo;
        // Only text/html goes into the HTML part; a body of any other type in the table is sent as
        // plain text.
        if (tipo == QLatin1String("text/html"))
            m.html = texto;
        else
            m.text = texto;
        QString tipoArquivo = QStringLiteral("text/plain");
        TipoConteudoMIME(tipoAnexo, tipoArquivo);
        for (const QString &caminho : anexos) {
            QFile f(caminho);
            // A file that is gone or cannot be read is left out; the message still goes.
            if (!f.exists() || !f.open(QIODevice::ReadOnly))
                continue;
            // Only the file name travels with the message: "/tmp/nota.pdf" is attached as
            // "nota.pdf". The same content type is used for every attachment.
            const QString nome = QFileInfo(caminho).fileName();
            MailAttachment a;
            a.data = f.readAll();
            a.fileName = nome;
            a.contentType = tipoArquivo + QStringLiteral("; name=\"") + nome + QLatin1Char('"');
            a.description = QStringLiteral("Arquivo Anexo: ") + nome;
            m.attachments << a;
        }
        const SmtpClient::Settings conta = contaSmtp(host, porta, usuario, senha);
        try {
            SmtpClient::send(conta, m);
        } catch (const SmtpClient::Failure &f) {
            if (f.kind() == SmtpClient::Failure::NoTls) {
                Messages::warning(f.message());
                return false;
            }
            if (f.kind() == SmtpClient::Failure::Tls) {
                // Never retried without TLS: the password would cross the network in clear.
                Messages::warning(falhaSsl(false));
                return false;
            }
            // Failures other than a refused login leave this handler unchanged. For a refused
            // login the Error thrown below is caught by the outer handler, so the user sees two
            // messages: the login advice and then the general one.
            if (f.kind() != SmtpClient::Failure::Login)
                throw;
            Messages::warning(falhaAutenticacao(QString(), f.message()));
            throw Error(QStringLiteral("A conexão com o Provedor foi interrompida.\n\n"
                                       "Verifique se a sua Internet está ativa."));
        }
        return true;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro Fatal....\nTente novamente agora ou mais tarde.\n")
                        + e.message());
        return false;
    }
}

// Opens the account and logs in without sending anything, using the same settings as a real send,
// so port and encryption are tested too.
bool TestarContaSMTP(const QString &host, const QString &porta, const QString &usuario,
                     const QString &senha)
{
    try {
        SmtpClient::login(contaSmtp(host, porta, usuario, senha));
        return true;
    } catch (const SmtpClient::Failure &f) {
        // Each kind gets its own wording. A Connection failure is deliberately absent from the
        // chain: it shows nothing here and reaches the caller only as false.
        if (f.kind() == SmtpClient::Failure::NoTls)
            Messages::warning(QStringLiteral("Teste : ") + f.message());
        else if (f.kind() == SmtpClient::Failure::Tls)
            Messages::warning(falhaSsl(true));
        else if (f.kind() != SmtpClient::Failure::Connection)
            Messages::warning(falhaAutenticacao(QStringLiteral("Teste : "), f.message()));
        return false;
    } catch (const Error &e) {
        Messages::warning(falhaAutenticacao(QStringLiteral("Teste : "), e.message()));
        return false;
    }
}
