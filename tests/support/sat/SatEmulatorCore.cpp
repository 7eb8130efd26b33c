/*
 * Emulates a fiscal sales device (SAT) for tests: each command takes a session number and returns
 * one line of fields separated by "|". The device's memory is a folder, with settings in
 * estado.ini, a log, the stored answers and the last sale, so separate objects on one folder share
 * state. Commands that need the activation code start with checarCodigo, and nearly every answer
 * leaves through responder, which records it. A sale is parsed into a tree of No, validated,
 * completed with computed values, numbered and signed. A cancellation depends on the key and the
 * XML that the last successful sale left behind.
 */
#include "support/sat/SatEmulatorCore.h"

#include "dfe/services/security/DFeSSL.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QSettings>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Put in front by hand in serializar, because the stream writer there is never asked to start a
// document.
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// A small element tree, enough to complete a CF-e request.
struct No
{
    QString nome;
    QList<QPair<QString, QString>> atributos;
    // Holds the element's own text only. Pieces made up just of whitespace, such as indentation,
    // are dropped on reading.
    QString texto;
    QList<No> filhos;

    // The pointer leads into filhos itself, so changes through it reach the tree. It stays good
    // only until something is inserted into or appended to this same list; changing the child's
    // own list does not disturb it. With repeated names the first one wins.
    No *filho(const QString &n)
    {
        for (No &f : filhos)
            if (f.nome == n)
                return &f;
        return nullptr;
    }
    // An absent child and an empty one both give an empty string, so callers test for a missing
    // field with isEmpty. The trim means that stored values compared with this result must be
    // trimmed too.
    QString valor(const QString &n)
    {
        No *f = filho(n);
        return f ? f->texto.trimmed() : QString();
    }
    QString atributo(const QString &n) const
    {
        for (const auto &a : atributos)
            if (a.first == n)
                return a.second;
        return QString();
    }
    // Puts a child with a text after the first of `depoisDe` found (or first when none).
    void inserir(const QString &n, const QString &t, const QStringList &depoisDe)
    {
        // The position is the highest index after any match, so the order of names in depoisDe
        // does not matter. With indRegra at index 5 and vDesc at 6, a vItem that follows both goes
        // to index 7. Optional siblings can therefore be listed freely, and those not present are
        // ignored.
        No novo;
        novo.nome = n;
        novo.texto = t;
        qsizetype pos = 0;
        for (const QString &d : depoisDe)
            for (qsizetype i = 0; i < filhos.size(); ++i)
                if (filhos[i].nome == d)
                    pos = qMax(pos, i + 1);
        filhos.insert(pos, novo);
    }
    void acrescentar(const QString &n, const QString &t)
    {
        No novo;
        novo.nome = n;
        novo.texto = t;
        filhos.append(novo);
    }
};

// Expects the reader to stand on a start element and returns once the matching end element is
// consumed. Nested elements are eaten by the recursive call, so an end element seen in this loop
// belongs to this node.
bool lerNo(QXmlStreamReader &r, No &no)
{
    // name() is the local name and attributes() leaves out namespace declarations, so prefixes and
    // xmlns do not survive a trip through the tree.
    no.nome = r.name().toString();
    for (const auto &a : r.attributes())
        no.atributos.append({a.name().toString(), a.value().toString()});
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            No f;
            if (!lerNo(r, f))
                return false;
            no.filhos.append(f);
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // Text arriving in several pieces is joined. Where text and children are mixed, their
            // relative order is lost: escrever puts the text first.
            no.texto += r.text();
        } else if (r.isEndElement()) {
            return true;
        }
    }
    return !r.hasError();
}

// raiz must come in empty, since lerNo appends to its lists. Reading stops at the end of the root
// element, so whatever follows it is not looked at. Empty input or input with no element gives
// false.
bool parse(const QString &xml, No &raiz)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            return lerNo(r, raiz) && !r.hasError();
    }
    return false;
}

// Lists are written in their stored order, which is why the callers take such care over where they
// insert. The writer escapes special characters in texts and attributes.
void escrever(QXmlStreamWriter &w, const No &no)
{
    w.writeStartElement(no.nome);
    for (const auto &a : no.atributos)
        w.writeAttribute(a.first, a.second);
    if (!no.texto.isEmpty())
        w.writeCharacters(no.texto);
    for (const No &f : no.filhos)
        escrever(w, f);
    w.writeEndElement();
}

// Automatic formatting stays off, so no whitespace is added between elements and the signed text
// is exactly the tree's content.
QString serializar(const No &raiz)
{
    QString saida;
    QXmlStreamWriter w(&saida);
    escrever(w, raiz);
    return kDeclaracao + saida;
}

// Serves two purposes: it strips punctuation from a CNPJ, and comparing the result with the input
// tells whether the input had only digits.
QString digitos(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// A failed conversion sets v to 0. Callers with optional fields rely on this and ignore the
// result. The decimal separator is a dot whatever the system locale.
bool numero(const QString &s, double &v)
{
    bool ok = false;
    v = s.trimmed().toDouble(&ok);
    return ok && !s.trimmed().isEmpty();
}

QString dec(double v, int casas = 2)
{
    return QString::number(v, 'f', casas);
}

// Modulus 11 with weights 2 to 9 from the right; a remainder of 0 or 1 gives 0.
int digitoMod11(const QString &chave)
{
    // The text must hold only digits, because digitValue gives -1 for anything else. For "123" the
    // sum is 3*2 + 2*3 + 1*4 = 16, the remainder is 5 and the digit is 11 - 5 = 6.
    int soma = 0, peso = 2;
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        soma += chave[i].digitValue() * peso;
        // The weights run through eight values, so the ninth digit from the right has weight 2
        // again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

// The folder is created up front because the settings, log and XML files are written straight into
// it. An existing folder is kept with its state.
SatEmulatorCore::SatEmulatorCore(QString pasta) : m_pasta(std::move(pasta))
{
    QDir().mkpath(m_pasta);
}

// Empty when the variable is not set; the caller has to decide what that means.
QString SatEmulatorCore::pastaDoAmbiente()
{
    return qEnvironmentVariable(kVariavelPasta);
}

// Every write opens the file anew and syncs at once, so the next read, from this object or another
// process on the same folder, finds the value. Keys sit in the group "SAT" of estado.ini.
void SatEmulatorCore::definir(const QString &pasta, const QString &chave, const QString &valor)
{
    QDir().mkpath(pasta);
    QSettings s(pasta + QStringLiteral("/estado.ini"), QSettings::IniFormat);
    s.setValue(QStringLiteral("SAT/") + chave, valor);
    s.sync();
}

// A key never written gives an empty string, the same as a key that was cleared.
QString SatEmulatorCore::ler(const QString &pasta, const QString &chave)
{
    QSettings s(pasta + QStringLiteral("/estado.ini"), QSettings::IniFormat);
    return s.value(QStringLiteral("SAT/") + chave).toString();
}

// Leaves the folder as if activation and signature association had both succeeded, and adds the
// certificate and password, which AtivarSAT does not store. Counters, the last key and the
// blocking state are not reset, so a reused folder carries them over.
void SatEmulatorCore::prepararAtivado(const QString &pasta, const QString &codigoAtivacao,
                                      const QString &cnpjEmitente, int cUF,
                                      const QString &cnpjSoftwareHouse, const QString &signAC,
                                      const QString &pfx, const QString &senha)
{
    definir(pasta, QStringLiteral("ativado"), QStringLiteral("1"));
    definir(pasta, QStringLiteral("codigoAtivacao"), codigoAtivacao);
    // Only digits are stored because a sale compares this value with the XML's CNPJ as exact text.
    definir(pasta, QStringLiteral("cnpjEmitente"), digitos(cnpjEmitente));
    definir(pasta, QStringLiteral("cUF"), QString::number(cUF));
    definir(pasta, QStringLiteral("cnpjSoftwareHouse"), digitos(cnpjSoftwareHouse));
    definir(pasta, QStringLiteral("signAC"), signAC);
    definir(pasta, QStringLiteral("pfx"), pfx);
    definir(pasta, QStringLiteral("senha"), senha);
}

// padrao applies only when the key is absent. A key cleared by writing an empty string comes back
// empty, not as the default.
QString SatEmulatorCore::estado(const QString &chave, const QString &padrao) const
{
    QSettings s(m_pasta + QStringLiteral("/estado.ini"), QSettings::IniFormat);
    return s.value(QStringLiteral("SAT/") + chave, padrao).toString();
}

void SatEmulatorCore::gravar(const QString &chave, const QString &valor) const
{
    definir(m_pasta, chave, valor);
}

// The key "relogio" fixes the clock for repeatable tests. It must be in the form yyyyMMddHHmmss,
// as other text gives an invalid date. It is read on each call, so a test can move the time
// between commands; without it the local time is used.
QDateTime SatEmulatorCore::agora() const
{
    const QString relogio = estado(QStringLiteral("relogio"));
    if (!relogio.isEmpty())
        return QDateTime::fromString(relogio, QStringLiteral("yyyyMMddHHmmss"));
    return QDateTime::currentDateTime();
}

// The stamp comes from agora, so a fixed clock shows in the log as well. When the file cannot be
// opened the line is dropped and the command goes on.
void SatEmulatorCore::log(const QString &linha) const
{
    QFile f(m_pasta + QStringLiteral("/sat.log"));
    if (f.open(QIODevice::Append))
        f.write((agora().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(" ") + linha
                 + QStringLiteral("\n"))
                    .toUtf8());
}

// Every answer is kept under its session (for the session query); a test may make the next
// one carry another session.
QString SatEmulatorCore::responder(int sessao, const QString &resposta)
{
    QDir().mkpath(m_pasta + QStringLiteral("/sessoes"));
    // The answer is stored under its true session before any swap below, so a later query finds
    // the right one. Using a session number again overwrites its earlier answer.
    QFile f(m_pasta + QStringLiteral("/sessoes/%1.txt").arg(sessao));
    if (f.open(QIODevice::WriteOnly))
        f.write(resposta.toUtf8());
    const QString outra = estado(QStringLiteral("proximaSessaoResposta"));
    if (!outra.isEmpty()) {
        // Cleared before the answer is returned, so the swap affects a single answer.
        gravar(QStringLiteral("proximaSessaoResposta"), QString());
        // Only the part before the first bar is replaced: with "999999" set, "123|08000|SAT em
        // operação.|||" goes out as "999999|08000|SAT em operação.|||".
        const qsizetype bar = resposta.indexOf(QLatin1Char('|'));
        return outra + (bar < 0 ? QString() : resposta.mid(bar));
    }
    return resposta;
}

// An empty result means the command may go on. Otherwise the result is a finished answer, already
// recorded, that the caller returns as it is. base is the command's code family: 6000 gives
// "06002" for a device not activated and "06001" for a wrong code, padded to five digits.
QString SatEmulatorCore::checarCodigo(int sessao, int base, const QString &codigo, bool exigeAtivo)
{
    // Activation is tested before the code, since there is no code to compare until then. With
    // exigeAtivo false a device not yet activated passes without any code check.
    if (estado(QStringLiteral("ativado")) != QLatin1String("1")) {
        if (!exigeAtivo)
            return QString();
        return responder(sessao,
                         QStringLiteral("%1|%2|SAT ainda não ativado.|||")
                             .arg(sessao)
                             .arg(base + 2, 5, 10, QLatin1Char('0')));
    }
    if (codigo != estado(QStringLiteral("codigoAtivacao")))
        return responder(sessao,
                         QStringLiteral("%1|%2|Código de ativação inválido.|||")
                             .arg(sessao)
                             .arg(base + 1, 5, 10, QLatin1Char('0')));
    return QString();
}

QString SatEmulatorCore::AssociarAssinatura(int sessao, const QString &codigo,
                                            const QString &cnpjValue,
                                            const QString &assinaturaCNPJs)
{
    if (QString r = checarCodigo(sessao, 13000, codigo); !r.isEmpty())
        return r;
    // The 28 digits are two CNPJs in a row, 14 for the software house and 14 for the issuer.
    // Punctuation is removed before counting. The second half must be the issuer given at
    // activation.
    const QString d = digitos(cnpjValue);
    if (d.size() != 28 || assinaturaCNPJs.trimmed().isEmpty())
        return responder(
            sessao, QStringLiteral("%1|13003|Assinatura fora do padrão informado|||").arg(sessao));
    if (d.right(14) != estado(QStringLiteral("cnpjEmitente")))
        return responder(sessao,
                         QStringLiteral("%1|13004|CNPJ da Software House + CNPJ do "
                                        "emitente assinado no campo \"signAC\" difere "
                                        "do informado no campo \"CNPJvalue\"|||")
                             .arg(sessao));
    // These two values are what completarVenda and completarCancelamento later require in the ide
    // group. The signature is trimmed because valor trims the one in the XML.
    gravar(QStringLiteral("cnpjSoftwareHouse"), d.left(14));
    gravar(QStringLiteral("signAC"), assinaturaCNPJs.trimmed());
    return responder(sessao, QStringLiteral("%1|13000|Assinatura do AC Registrada|||").arg(sessao));
}

// There is no code check here because this call is what defines the code. Once activated, a second
// call is refused before anything is written, so neither the code nor the issuer can be replaced
// this way.
QString SatEmulatorCore::AtivarSAT(int sessao, int subComando, const QString &codigo,
                                   const QString &cnpj, int cUF)
{
    if (estado(QStringLiteral("ativado")) == QLatin1String("1"))
        return responder(sessao, QStringLiteral("%1|04003|SAT já ativado.|||").arg(sessao));
    // Everything is validated before the first write, so a refused activation leaves the state
    // untouched. The code needs at least 8 characters, as in TrocarCodigoDeAtivacao.
    if (codigo.size() < 8 || digitos(cnpj).size() != 14 || cUF <= 0
        || (subComando != 1 && subComando != 2))
        return responder(sessao,
                         QStringLiteral("%1|04099|Erro desconhecido na ativação.|||").arg(sessao));
    gravar(QStringLiteral("codigoAtivacao"), codigo);
    gravar(QStringLiteral("cnpjEmitente"), digitos(cnpj));
    gravar(QStringLiteral("cUF"), QString::number(cUF));
    // Subcommand 2 also activates the device at once. The extra mark stays until
    // ComunicarCertificadoICPBRASIL clears it.
    if (subComando == 2) {
        gravar(QStringLiteral("aguardandoCertificado"), QStringLiteral("1"));
        gravar(QStringLiteral("ativado"), QStringLiteral("1"));
        return responder(sessao,
                         QStringLiteral("%1|04006|CSR ICP-BRASIL criado com sucesso.|||"
                                        "-----BEGIN CERTIFICATE REQUEST-----")
                             .arg(sessao));
    }
    gravar(QStringLiteral("ativado"), QStringLiteral("1"));
    return responder(sessao, QStringLiteral("%1|04000|Ativado corretamente|||").arg(sessao));
}

QString SatEmulatorCore::AtualizarSoftwareSAT(int sessao, const QString &codigo)
{
    if (QString r = checarCodigo(sessao, 14000, codigo); !r.isEmpty())
        return r;
    return responder(sessao,
                     QStringLiteral("%1|14000|Software Atualizado com Sucesso|||").arg(sessao));
}

QString SatEmulatorCore::BloquearSAT(int sessao, const QString &codigo)
{
    if (QString r = checarCodigo(sessao, 16000, codigo); !r.isEmpty())
        return r;
    // estadoOperacao is "0" when free, "1" when blocked by SEFAZ and "2" when blocked by the
    // taxpayer. Either block makes this call answer that the device is already blocked, so a SEFAZ
    // block is not overwritten by "2".
    if (estado(QStringLiteral("estadoOperacao"), QStringLiteral("0")) != QLatin1String("0"))
        return responder(
            sessao, QStringLiteral("%1|16002|Equipamento SAT já está bloqueado.|||").arg(sessao));
    gravar(QStringLiteral("estadoOperacao"), QStringLiteral("2"));
    return responder(
        sessao, QStringLiteral("%1|16000|Equipamento SAT bloqueado com sucesso.|||").arg(sessao));
}

QString SatEmulatorCore::DesbloquearSAT(int sessao, const QString &codigo)
{
    if (QString r = checarCodigo(sessao, 17000, codigo); !r.isEmpty())
        return r;
    const QString atual = estado(QStringLiteral("estadoOperacao"), QStringLiteral("0"));
    if (atual == QLatin1String("0"))
        return responder(
            sessao, QStringLiteral("%1|17004|Equipamento SAT já desbloqueado.|||").arg(sessao));
    // Only the taxpayer's own block can be lifted here. No command writes "1", so a test that
    // wants this case sets it with definir.
    if (atual == QLatin1String("1"))
        return responder(sessao,
                         QStringLiteral("%1|17002|SAT bloqueado pela SEFAZ.|||").arg(sessao));
    gravar(QStringLiteral("estadoOperacao"), QStringLiteral("0"));
    return responder(
        sessao,
        QStringLiteral("%1|17000|Equipamento SAT desbloqueado com sucesso.|||").arg(sessao));
}

QString SatEmulatorCore::ComunicarCertificadoICPBRASIL(int sessao, const QString &codigo,
                                                       const QString &certificado)
{
    if (QString r = checarCodigo(sessao, 5000, codigo); !r.isEmpty())
        return r;
    // Refused only when both conditions fail: the word CERTIFICATE is enough, and so is any text
    // of 32 characters or more. The content is not parsed.
    if (!certificado.contains(QLatin1String("CERTIFICATE")) && certificado.trimmed().size() < 32)
        return responder(sessao, QStringLiteral("%1|05002|Certificado inválido|||").arg(sessao));
    gravar(QStringLiteral("aguardandoCertificado"), QString());
    return responder(sessao,
                     QStringLiteral("%1|05000|Certificado transmitido com sucesso|||").arg(sessao));
}

QString SatEmulatorCore::ConfigurarInterfaceDeRede(int sessao, const QString &codigo,
                                                   const QString &dados)
{
    if (QString r = checarCodigo(sessao, 12000, codigo); !r.isEmpty())
        return r;
    No rede;
    if (!parse(dados, rede) || rede.nome != QLatin1String("config"))
        return responder(sessao,
                         QStringLiteral("%1|12003|Erro de validação do conteúdo.|||").arg(sessao));
    const QString tipo = rede.valor(QStringLiteral("tipoLan"));
    // The type falls back to DHCP when absent, while an absent lanIP leaves the earlier address in
    // place. ConsultarStatusOperacional reports both.
    gravar(QStringLiteral("tipoLan"), tipo.isEmpty() ? QStringLiteral("DHCP") : tipo);
    if (!rede.valor(QStringLiteral("lanIP")).isEmpty())
        gravar(QStringLiteral("lanIP"), rede.valor(QStringLiteral("lanIP")));
    return responder(sessao,
                     QStringLiteral("%1|12000|Rede Configurada com Sucesso|||").arg(sessao));
}

QString SatEmulatorCore::ConsultarNumeroSessao(int sessao, const QString &codigo, int consultada)
{
    if (QString r = checarCodigo(sessao, 11000, codigo); !r.isEmpty())
        return r;
    QFile f(m_pasta + QStringLiteral("/sessoes/%1.txt").arg(consultada));
    if (!f.open(QIODevice::ReadOnly))
        return responder(sessao, QStringLiteral("%1|11003|Sessão não existe.|||").arg(sessao));
    // Returned without passing through responder: the text keeps the session number of the
    // consulted command, nothing is recorded under the current one, and a pending session swap is
    // left for the next answer.
    return QString::fromUtf8(f.readAll());
}

// Needs neither activation nor code, so it works on an empty folder.
QString SatEmulatorCore::ConsultarSAT(int sessao)
{
    return responder(sessao, QStringLiteral("%1|08000|SAT em operação.|||").arg(sessao));
}

QString SatEmulatorCore::ConsultarStatusOperacional(int sessao, const QString &codigo)
{
    if (QString r = checarCodigo(sessao, 10000, codigo); !r.isEmpty())
        return r;
    const QString agoraTxt = agora().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Empty before the first sale and again after a cancellation. The sale's date and time below
    // are not cleared by a cancellation, so the two need not go together.
    const QString ultimo = estado(QStringLiteral("ultimaChave"));
    const QString dhCFe = estado(QStringLiteral("dhUltimoCFe"), agoraTxt);
    // Fields are known by position only, so adding, removing or moving one shifts the meaning of
    // all that follow. Those read through estado can be changed by a test; the rest are fixed.
    const QStringList campos{QString::number(sessao),
                             QStringLiteral("10000"),
                             QStringLiteral("Resposta com Sucesso."),
                             QString(),
                             QString(),
                             estado(QStringLiteral("nserie"), QStringLiteral("900004019")),
                             estado(QStringLiteral("tipoLan"), QStringLiteral("DHCP")),
                             estado(QStringLiteral("lanIP"), QStringLiteral("192.168.0.50")),
                             QStringLiteral("00:0A:1B:2C:3D:4E"),
                             QStringLiteral("255.255.255.0"),
                             QStringLiteral("192.168.0.1"),
                             QStringLiteral("8.8.8.8"),
                             QStringLiteral("8.8.4.4"),
                             QStringLiteral("CONECTADO"),
                             QStringLiteral("ALTO"),
                             QStringLiteral("4 GB"),
                             QStringLiteral("12 MB"),
                             agoraTxt,
                             QStringLiteral("01.00.00"),
                             estado(QStringLiteral("versaoLayout"), QStringLiteral("0.07")),
                             ultimo,
                             ultimo,
                             ultimo,
                             dhCFe,
                             estado(QStringLiteral("dhUltimaComunicacao"), agoraTxt),
                             QStringLiteral("20180101"),
                             QStringLiteral("20280101"),
                             estado(QStringLiteral("estadoOperacao"), QStringLiteral("0"))};
    return responder(sessao, campos.join(QLatin1Char('|')));
}

QString SatEmulatorCore::ExtrairLogs(int sessao, const QString &codigo)
{
    if (QString r = checarCodigo(sessao, 15000, codigo); !r.isEmpty())
        return r;
    QFile f(m_pasta + QStringLiteral("/sat.log"));
    // With no log file yet the content stays empty and the answer is still a success.
    QByteArray conteudo;
    if (f.open(QIODevice::ReadOnly))
        conteudo = f.readAll();
    // Base64 has neither bars nor line breaks, so the log cannot upset the field layout of the
    // answer.
    return responder(sessao,
                     QStringLiteral("%1|15000|Transferência completa|||%2")
                         .arg(sessao)
                         .arg(QString::fromLatin1(conteudo.toBase64())));
}

QString SatEmulatorCore::TrocarCodigoDeAtivacao(int sessao, const QString &codigo, int opcao,
                                                const QString &novo, const QString &confirmacao)
{
    // Does its own checks instead of calling checarCodigo, because option 2 accepts the emergency
    // code in place of the current one.
    if (estado(QStringLiteral("ativado")) != QLatin1String("1"))
        return responder(sessao, QStringLiteral("%1|18099|SAT ainda não ativado.|||").arg(sessao));
    // Options other than 2 are treated as a change with the current code.
    const QString esperado = opcao == 2 ? estado(QStringLiteral("codigoEmergencia"))
                                        : estado(QStringLiteral("codigoAtivacao"));
    // The emergency code exists only if the state has one. The test for empty keeps an empty
    // argument from matching a code that was never set.
    if (opcao == 2 && (esperado.isEmpty() || codigo != esperado))
        return responder(sessao,
                         QStringLiteral("%1|18002|Código de ativação de emergência "
                                        "Incorreto.|||")
                             .arg(sessao));
    if (opcao != 2 && codigo != esperado)
        return responder(sessao,
                         QStringLiteral("%1|18001|Código de ativação inválido.|||").arg(sessao));
    if (novo != confirmacao || novo.size() < 8)
        return responder(sessao,
                         QStringLiteral("%1|18003|Código de ativação e confirmação não "
                                        "conferem.|||")
                             .arg(sessao));
    gravar(QStringLiteral("codigoAtivacao"), novo);
    return responder(
        sessao, QStringLiteral("%1|18000|Código de ativação alterado com sucesso.|||").arg(sessao));
}

// docElement is the root's name, "CFe" or "CFeCanc", while the signed element is infCFe in both.
// The certificate and password are read on each call, so a test can switch them between commands.
QByteArray SatEmulatorCore::assinar(const QString &xml, const QString &docElement)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetSSLDgst(dgstSHA256);
    ssl.SetArquivoPFX(estado(QStringLiteral("pfx")));
    ssl.SetSenha(estado(QStringLiteral("senha")).toUtf8());
    return ssl.Assinar(xml, docElement, QStringLiteral("infCFe")).toUtf8();
}

// The QR code signature: RSA-SHA256 over key, issue date-time, total, buyer's CNPJ or CPF
// and the application's signature, joined by "|".
QString SatEmulatorCore::assinaturaQrCode(const QString &texto)
{
    // The caller joins the fields; their order and separators are part of what is signed. The
    // certificate is the same one that signs the XML.
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(estado(QStringLiteral("pfx")));
    ssl.SetSenha(estado(QStringLiteral("senha")).toUtf8());
    return QString::fromLatin1(ssl.CalcHash(texto.toUtf8(), dgstSHA256, outBase64, true));
}

QByteArray SatEmulatorCore::completarVenda(const QString &dados, QString &rejeicao, QString &chave,
                                           QString &vCFeTxt, QString &cpfcnpj, QString &qrcode,
                                           bool teste)
{
    // Works in two phases. Up to the payment check it only validates and computes, so a rejected
    // sale uses no number and changes no state. After it the device's own data is added. A
    // rejection returns empty bytes with rejeicao as "code|text"; chave, vCFeTxt, cpfcnpj and
    // qrcode are filled only in the second phase.
    No cfe;
    if (!parse(dados, cfe) || cfe.nome != QLatin1String("CFe")
        || !cfe.filho(QStringLiteral("infCFe"))) {
        rejeicao = QStringLiteral("1999|Rejeição: XML mal formado");
        return {};
    }
    No &inf = *cfe.filho(QStringLiteral("infCFe"));
    // These pointers lead into inf.filhos and are used to the end of the method. Nothing may be
    // inserted directly into inf before then; changing the lists inside each group is fine.
    No *ide = inf.filho(QStringLiteral("ide"));
    No *emitente = inf.filho(QStringLiteral("emit"));
    No *total = inf.filho(QStringLiteral("total"));
    No *pgto = inf.filho(QStringLiteral("pgto"));
    if (!ide || !emitente || !total || !pgto) {
        rejeicao = QStringLiteral("1999|Rejeição: grupo obrigatório ausente");
        return {};
    }
    const QString versao = inf.atributo(QStringLiteral("versaoDadosEnt"));
    // Compared as text, so "0.07" and "0.070" differ.
    if (versao != estado(QStringLiteral("versaoLayout"), QStringLiteral("0.07"))) {
        rejeicao = QStringLiteral("1010|Rejeição: versão do leiaute não suportada");
        return {};
    }
    // Identification: software house, its signature, the cash register.
    if (ide->valor(QStringLiteral("CNPJ")) != estado(QStringLiteral("cnpjSoftwareHouse"))) {
        rejeicao = QStringLiteral("1450|Rejeição: CNPJ da Software House difere do associado");
        return {};
    }
    if (ide->valor(QStringLiteral("signAC")) != estado(QStringLiteral("signAC"))) {
        rejeicao = QStringLiteral("1452|Rejeição: Assinatura do Aplicativo Comercial não confere");
        return {};
    }
    // Exactly three digits: "001" passes, "1" and "A01" do not.
    const QString caixa = ide->valor(QStringLiteral("numeroCaixa"));
    if (caixa.size() != 3 || digitos(caixa) != caixa) {
        rejeicao = QStringLiteral("1460|Rejeição: número do caixa inválido");
        return {};
    }
    if (emitente->valor(QStringLiteral("CNPJ")) != estado(QStringLiteral("cnpjEmitente"))) {
        rejeicao = QStringLiteral("1221|Rejeição: CNPJ do emitente difere do ativado");
        return {};
    }
    const QString ie = emitente->valor(QStringLiteral("IE"));
    if (ie.size() < 2 || ie.size() > 14 || digitos(ie) != ie) {
        rejeicao = QStringLiteral("1224|Rejeição: IE do emitente inválida");
        return {};
    }
    // Items: the application's fields of the product table, computed values added.
    double somaProd = 0, somaDesc = 0, somaOutro = 0, somaICMS = 0, soma12741 = 0, somaItens = 0;
    double somaPIS = 0, somaCOFINS = 0;
    // Counts only det elements, as inf holds the other groups too.
    int itens = 0;
    for (No &det : inf.filhos) {
        if (det.nome != QLatin1String("det"))
            continue;
        ++itens;
        No *prod = det.filho(QStringLiteral("prod"));
        No *imposto = det.filho(QStringLiteral("imposto"));
        double q = 0, vUn = 0;
        // The null tests come first because the remaining conditions read through prod and
        // imposto. The conversions also fill q and vUn for the calculation below. A unit price of
        // zero is accepted, a quantity of zero is not.
        if (!prod || !imposto || prod->valor(QStringLiteral("cProd")).isEmpty()
            || prod->valor(QStringLiteral("xProd")).isEmpty()
            || prod->valor(QStringLiteral("uCom")).isEmpty()
            || prod->valor(QStringLiteral("cProd")).size() > 60
            || prod->valor(QStringLiteral("xProd")).size() > 120
            || prod->valor(QStringLiteral("uCom")).size() > 6
            || digitos(prod->valor(QStringLiteral("CFOP"))).size() != 4
            || !numero(prod->valor(QStringLiteral("qCom")), q)
            || !numero(prod->valor(QStringLiteral("vUnCom")), vUn) || q <= 0) {
            rejeicao = QStringLiteral("1999|Rejeição: item %1 com campo obrigatório inválido")
                           .arg(det.atributo(QStringLiteral("nItem")));
            return {};
        }
        const QString regra = prod->valor(QStringLiteral("indRegra"));
        if (regra != QLatin1String("A") && regra != QLatin1String("T")) {
            rejeicao = QStringLiteral("1999|Rejeição: indRegra inválido");
            return {};
        }
        // Rule "A" rounds to cents and "T" cuts: 3 x 1.259 = 3.777 gives 3.78 or 3.77. The small
        // addition before floor makes up for binary fractions, since 0.29 * 100 comes out just
        // under 29 and would otherwise be cut to 0.28.
        double vProd = q * vUn;
        vProd = regra == QLatin1String("T") ? std::floor(vProd * 100 + 1e-9) / 100
                                            : std::round(vProd * 100) / 100;
        double vDesc = 0, vOutro = 0, v12741 = 0;
        // Optional fields: an absent or unreadable one counts as 0, as numero sets it.
        numero(prod->valor(QStringLiteral("vDesc")), vDesc);
        numero(prod->valor(QStringLiteral("vOutro")), vOutro);
        numero(imposto->valor(QStringLiteral("vItem12741")), v12741);
        const double vItem = vProd - vDesc + vOutro;
        prod->inserir(QStringLiteral("vProd"), dec(vProd), {QStringLiteral("vUnCom")});
        // Goes after whichever of these comes last, because the discount and the other charges may
        // be missing.
        prod->inserir(
            QStringLiteral("vItem"), dec(vItem),
            {QStringLiteral("indRegra"), QStringLiteral("vDesc"), QStringLiteral("vOutro")});
        if (No *icms = imposto->filho(QStringLiteral("ICMS")))
            for (No &g : icms->filhos) {
                double p = 0;
                if (numero(g.valor(QStringLiteral("pICMS")), p)) {
                    // pICMS is a percentage, so dividing by 100 and rounding to cents collapse
                    // into this form: 10.00 at 18.00 gives round(180) / 100 = 1.80. Groups with no
                    // readable rate get no value and add nothing to the total.
                    const double v = std::round(vItem * p) / 100;
                    g.inserir(QStringLiteral("vICMS"), dec(v), {QStringLiteral("pICMS")});
                    somaICMS += v;
                }
            }
        for (const QString &tributo : {QStringLiteral("PIS"), QStringLiteral("COFINS")}) {
            No *t = imposto->filho(tributo);
            if (!t || t->filhos.isEmpty()) {
                rejeicao = QStringLiteral("1999|Rejeição: grupo %1 ausente").arg(tributo);
                return {};
            }
            // Only the first group inside PIS or COFINS is looked at, and it must exist even when
            // it carries no base or rate.
            No &g = t->filhos.first();
            double bc = 0, p = 0;
            if (numero(g.valor(QStringLiteral("vBC")), bc)
                && numero(g.valor(QStringLiteral("p") + tributo), p)) {
                // Unlike pICMS, the rate here is a fraction: 100.00 x 0.0165 gives 1.65. A group
                // without vBC or rate stays as it came.
                const double v = std::round(bc * p * 100) / 100;
                g.acrescentar(QStringLiteral("v") + tributo, dec(v));
                (tributo == QLatin1String("PIS") ? somaPIS : somaCOFINS) += v;
            }
        }
        somaProd += vProd;
        somaDesc += vDesc;
        somaOutro += vOutro;
        soma12741 += v12741;
        somaItens += vItem;
    }
    if (itens == 0 || itens > 500) {
        rejeicao = QStringLiteral("1999|Rejeição: quantidade de itens inválida");
        return {};
    }
    double vDescSubtot = 0, vAcresSubtot = 0;
    if (No *da = total->filho(QStringLiteral("DescAcrEntr"))) {
        numero(da->valor(QStringLiteral("vDescSubtot")), vDescSubtot);
        numero(da->valor(QStringLiteral("vAcresSubtot")), vAcresSubtot);
    }
    // Starts from the items' net values, so item discounts and charges are already in; only those
    // on the subtotal remain to be applied.
    const double vCFe = somaItens - vDescSubtot + vAcresSubtot;
    double pago = 0;
    int meios = 0;
    for (No &mp : pgto->filhos) {
        if (mp.nome != QLatin1String("MP"))
            continue;
        double v = 0;
        if (mp.valor(QStringLiteral("cMP")).size() != 2
            || !numero(mp.valor(QStringLiteral("vMP")), v)) {
            rejeicao = QStringLiteral("1999|Rejeição: meio de pagamento inválido");
            return {};
        }
        pago += v;
        ++meios;
    }
    // The half cent absorbs the drift of summing doubles without letting a missing cent pass: for
    // a total of 10.00, a payment of 9.99 becomes 9.995 and is refused.
    if (meios == 0 || pago + 0.005 < vCFe) {
        rejeicao = QStringLiteral("1999|Rejeição: pagamento menor que o total");
        return {};
    }

    // What the device adds: numbers, dates, the key and the totals.
    const QDateTime quando = agora();
    // The first number is 1. It is saved before signing and also for test runs, so TesteFimAFim
    // uses up a number as well. Cancellations draw from the same counter.
    const int numeroCFe = estado(QStringLiteral("ultimoNumero"), QStringLiteral("0")).toInt() + 1;
    gravar(QStringLiteral("ultimoNumero"), QString::number(numeroCFe));
    const QString cUF = estado(QStringLiteral("cUF"), QStringLiteral("35"));
    const QString nserie = estado(QStringLiteral("nserie"), QStringLiteral("900004019"));
    // A random number from 0 to 999999, filled with zeros to keep six digits.
    const QString cNF = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6,
                                                 10, QLatin1Char('0'));
    const QString nCFe = QStringLiteral("%1").arg(numeroCFe, 6, 10, QLatin1Char('0'));
    // The parts have fixed places: cUF 2, year and month 4, CNPJ 14, "59" 2, serial 9, number 6
    // and cNF 6, which makes 43 digits, and 44 with the check digit. Changing a width breaks
    // TesteFimAFim, which cuts the number out by position.
    QString base = cUF + quando.toString(QStringLiteral("yyMM"))
        + emitente->valor(QStringLiteral("CNPJ")) + QStringLiteral("59") + nserie + nCFe + cNF;
    const int dv = digitoMod11(base);
    chave = base + QString::number(dv);
    const QString dEmi = quando.toString(QStringLiteral("yyyyMMdd"));
    const QString hEmi = quando.toString(QStringLiteral("HHmmss"));
    vCFeTxt = dec(vCFe);
    No *dest = inf.filho(QStringLiteral("dest"));
    // At most one of the two is expected, so joining them yields the one present. A sale without
    // buyer data leaves an empty field in the signed text.
    cpfcnpj = dest ? dest->valor(QStringLiteral("CNPJ")) + dest->valor(QStringLiteral("CPF"))
                   : QString();
    qrcode = assinaturaQrCode(chave + QLatin1Char('|') + dEmi + hEmi + QLatin1Char('|') + vCFeTxt
                              + QLatin1Char('|') + cpfcnpj + QLatin1Char('|')
                              + ide->valor(QStringLiteral("signAC")));

    // Replaces the whole attribute list, so anything else the application sent on infCFe is gone.
    // The Id is "CFe" plus the key, the form in which a cancellation must name the sale.
    inf.atributos = {{QStringLiteral("versao"), versao},
                     {QStringLiteral("versaoDadosEnt"), versao},
                     {QStringLiteral("versaoSB"), QStringLiteral("010000")},
                     {QStringLiteral("Id"), QStringLiteral("CFe") + chave}};
    // Each insertion goes to the front, so the code runs backwards. The result is cUF, cNF, mod,
    // nserieSAT, nCFe, dEmi, hEmi, cDV, tpAmb and then the application's fields. A test run always
    // carries tpAmb "2".
    ide->filhos.insert(
        0,
        No{QStringLiteral("tpAmb"),
           {},
           teste ? QStringLiteral("2") : estado(QStringLiteral("tpAmb"), QStringLiteral("2")),
           {}});
    ide->filhos.insert(0, No{QStringLiteral("cDV"), {}, QString::number(dv), {}});
    ide->filhos.insert(0, No{QStringLiteral("hEmi"), {}, hEmi, {}});
    ide->filhos.insert(0, No{QStringLiteral("dEmi"), {}, dEmi, {}});
    ide->filhos.insert(0, No{QStringLiteral("nCFe"), {}, nCFe, {}});
    ide->filhos.insert(0, No{QStringLiteral("nserieSAT"), {}, nserie, {}});
    ide->filhos.insert(0, No{QStringLiteral("mod"), {}, QStringLiteral("59"), {}});
    ide->filhos.insert(0, No{QStringLiteral("cNF"), {}, cNF, {}});
    ide->filhos.insert(0, No{QStringLiteral("cUF"), {}, cUF, {}});
    ide->inserir(QStringLiteral("assinaturaQRCODE"), qrcode, {QStringLiteral("signAC")});
    emitente->inserir(QStringLiteral("xNome"),
                      estado(QStringLiteral("xNome"), QStringLiteral("LOJA EXEMPLO LTDA")),
                      {QStringLiteral("CNPJ")});
    // Must follow the insertion of xNome, which it uses as its anchor.
    emitente->inserir(QStringLiteral("xFant"),
                      estado(QStringLiteral("xFant"), QStringLiteral("LOJA EXEMPLO")),
                      {QStringLiteral("xNome")});
    No ender{QStringLiteral("enderEmit"), {}, QString(), {}};
    ender.acrescentar(QStringLiteral("xLgr"), QStringLiteral("RUA DAS FLORES"));
    ender.acrescentar(QStringLiteral("nro"), QStringLiteral("100"));
    ender.acrescentar(QStringLiteral("xBairro"), QStringLiteral("CENTRO"));
    ender.acrescentar(QStringLiteral("xMun"), QStringLiteral("SAO PAULO"));
    ender.acrescentar(QStringLiteral("CEP"), QStringLiteral("01001000"));
    // Index 3 counts on CNPJ, xNome and xFant being the first three children, so the two
    // insertions above have to come first and the request has to begin the group with CNPJ.
    emitente->filhos.insert(3, ender);
    emitente->inserir(QStringLiteral("cRegTrib"),
                      estado(QStringLiteral("cRegTrib"), QStringLiteral("1")),
                      {QStringLiteral("IE"), QStringLiteral("IM")});
    No tot{QStringLiteral("ICMSTot"), {}, QString(), {}};
    tot.acrescentar(QStringLiteral("vICMS"), dec(somaICMS));
    tot.acrescentar(QStringLiteral("vProd"), dec(somaProd));
    tot.acrescentar(QStringLiteral("vDesc"), dec(somaDesc));
    tot.acrescentar(QStringLiteral("vPIS"), dec(somaPIS));
    tot.acrescentar(QStringLiteral("vCOFINS"), dec(somaCOFINS));
    tot.acrescentar(QStringLiteral("vPISST"), dec(0));
    tot.acrescentar(QStringLiteral("vCOFINSST"), dec(0));
    tot.acrescentar(QStringLiteral("vOutro"), dec(somaOutro));
    // Goes in first so that vCFe can be placed right after it, ahead of any discount group the
    // application sent.
    total->filhos.insert(0, tot);
    // The same text that went into the QR code signature, so the two cannot differ by rounding.
    total->inserir(QStringLiteral("vCFe"), vCFeTxt, {QStringLiteral("ICMSTot")});
    // What was paid beyond the total: 20.00 for a sale of 15.50 gives 4.50.
    pgto->acrescentar(QStringLiteral("vTroco"), dec(pago - vCFe));
    Q_UNUSED(soma12741);

    // Comes after every change to the tree, because a later edit would no longer match the
    // signature.
    const QByteArray assinado = assinar(serializar(cfe), QStringLiteral("CFe"));
    // The key and the file belong together: a cancellation checks the first and reads values from
    // the second. A test run writes neither, so it cannot be cancelled and the previous real sale
    // still can.
    if (!teste) {
        gravar(QStringLiteral("ultimaChave"), chave);
        gravar(QStringLiteral("dhUltimoCFe"), dEmi + hEmi);
        QFile f(m_pasta + QStringLiteral("/ultima_venda.xml"));
        if (f.open(QIODevice::WriteOnly))
            f.write(assinado);
    }
    return assinado;
}

QString SatEmulatorCore::EnviarDadosVenda(int sessao, const QString &codigo, const QString &dados)
{
    if (QString r = checarCodigo(sessao, 6000, codigo); !r.isEmpty())
        return r;
    // What arrived, byte for byte, for the tests to compare.
    QFile pedido(m_pasta + QStringLiteral("/ultimo_pedido.xml"));
    if (pedido.open(QIODevice::WriteOnly))
        pedido.write(dados.toUtf8());
    const QString op = estado(QStringLiteral("estadoOperacao"), QStringLiteral("0"));
    if (op == QLatin1String("1"))
        return responder(sessao,
                         QStringLiteral("%1|06007|0000|SAT bloqueado pela SEFAZ.|||").arg(sessao));
    if (op != QLatin1String("0"))
        return responder(
            sessao,
            QStringLiteral("%1|06006|0000|SAT bloqueado pelo contribuinte.|||").arg(sessao));
    // Measured in UTF-8 bytes, where accented letters take more than one. The limit is 1,536,000
    // bytes, and exactly that size is still accepted.
    if (dados.toUtf8().size() > 1500 * 1024)
        return responder(
            sessao,
            QStringLiteral("%1|06005|0000|Tamanho do CF-e-SAT superior a 1.500KB.|||").arg(sessao));
    QString rejeicao, chave, vCFe, cpfcnpj, qrcode;
    const QByteArray cfe = completarVenda(dados, rejeicao, chave, vCFe, cpfcnpj, qrcode, false);
    if (cfe.isEmpty()) {
        // Splits at the first bar: "1999|Rejeição: XML mal formado" gives the code "1999" and the
        // rest as text. The answer carries the code twice.
        const QString codigoRej = rejeicao.section(QLatin1Char('|'), 0, 0);
        const QString texto = rejeicao.section(QLatin1Char('|'), 1);
        log(QStringLiteral("venda recusada: ") + rejeicao);
        return responder(sessao,
                         QStringLiteral("%1|06010|%2|Erro de validação do conteúdo.|%2|%3")
                             .arg(sessao)
                             .arg(codigoRej, texto));
    }
    log(QStringLiteral("venda CFe") + chave);
    // The signed XML travels as base64 in the seventh field. The time in the eighth is read anew
    // and can be later than the issue time unless the clock is fixed.
    const QStringList campos{QString::number(sessao),
                             QStringLiteral("06000"),
                             QStringLiteral("0000"),
                             QStringLiteral("Emitido com sucesso + conteúdo notas."),
                             QString(),
                             QString(),
                             QString::fromLatin1(cfe.toBase64()),
                             agora().toString(QStringLiteral("yyyyMMddHHmmss")),
                             QStringLiteral("CFe") + chave,
                             vCFe,
                             cpfcnpj,
                             qrcode};
    return responder(sessao, campos.join(QLatin1Char('|')));
}

QString SatEmulatorCore::TesteFimAFim(int sessao, const QString &codigo, const QString &dados)
{
    if (QString r = checarCodigo(sessao, 9000, codigo); !r.isEmpty())
        return r;
    // Goes through the same completion as a real sale, but without the blocking and size checks
    // and without saving the request.
    QString rejeicao, chave, vCFe, cpfcnpj, qrcode;
    const QByteArray cfe = completarVenda(dados, rejeicao, chave, vCFe, cpfcnpj, qrcode, true);
    if (cfe.isEmpty())
        return responder(sessao,
                         QStringLiteral("%1|09099|Erro desconhecido.|%2||")
                             .arg(sessao)
                             .arg(rejeicao.section(QLatin1Char('|'), 0, 0)));
    // The number sits after the first 31 digits of the key (2 + 4 + 14 + 2 + 9), hence mid(31, 6).
    return responder(sessao,
                     QStringLiteral("%1|09000|Emitido com sucesso|||%2|%3|%4|CFe%5")
                         .arg(sessao)
                         .arg(QString::fromLatin1(cfe.toBase64()),
                              agora().toString(QStringLiteral("yyyyMMddHHmmss")), chave.mid(31, 6),
                              chave));
}

QByteArray SatEmulatorCore::completarCancelamento(const QString &dados, QString &rejeicao,
                                                  QString &chave, QString &vCFeTxt,
                                                  QString &cpfcnpj, QString &qrcode)
{
    No canc;
    if (!parse(dados, canc) || canc.nome != QLatin1String("CFeCanc")
        || !canc.filho(QStringLiteral("infCFe"))) {
        rejeicao = QStringLiteral("1999|Rejeição: XML mal formado");
        return {};
    }
    No &inf = *canc.filho(QStringLiteral("infCFe"));
    // CancelarUltimaVenda checks its chave argument in the same way; this checks the XML, so both
    // have to name the last sale.
    const QString chCanc = inf.atributo(QStringLiteral("chCanc"));
    const QString ultima = estado(QStringLiteral("ultimaChave"));
    if (ultima.isEmpty() || chCanc != QStringLiteral("CFe") + ultima) {
        rejeicao = QStringLiteral("1412|Rejeição: CF-e não é o último emitido pelo SAT");
        return {};
    }
    No *ide = inf.filho(QStringLiteral("ide"));
    if (!ide || ide->valor(QStringLiteral("CNPJ")) != estado(QStringLiteral("cnpjSoftwareHouse"))
        || ide->valor(QStringLiteral("signAC")) != estado(QStringLiteral("signAC"))) {
        rejeicao = QStringLiteral("1452|Rejeição: Assinatura do Aplicativo Comercial não confere");
        return {};
    }
    // The cancelled sale gives the values the cancellation repeats.
    No venda;
    QFile f(m_pasta + QStringLiteral("/ultima_venda.xml"));
    if (!f.open(QIODevice::ReadOnly) || !parse(QString::fromUtf8(f.readAll()), venda)) {
        rejeicao = QStringLiteral("1412|Rejeição: CF-e não encontrado");
        return {};
    }
    No &infVenda = *venda.filho(QStringLiteral("infCFe"));
    const QString dEmiVenda = infVenda.filho(QStringLiteral("ide"))->valor(QStringLiteral("dEmi"));
    const QString hEmiVenda = infVenda.filho(QStringLiteral("ide"))->valor(QStringLiteral("hEmi"));
    vCFeTxt = infVenda.filho(QStringLiteral("total"))->valor(QStringLiteral("vCFe"));

    const QDateTime quando = agora();
    // A cancellation is a document of its own, with the next number and a new key. As in a sale,
    // the number is saved before signing.
    const int numeroCFe = estado(QStringLiteral("ultimoNumero"), QStringLiteral("0")).toInt() + 1;
    gravar(QStringLiteral("ultimoNumero"), QString::number(numeroCFe));
    const QString cUF = estado(QStringLiteral("cUF"), QStringLiteral("35"));
    const QString nserie = estado(QStringLiteral("nserie"), QStringLiteral("900004019"));
    const QString cNF = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6,
                                                 10, QLatin1Char('0'));
    const QString nCFe = QStringLiteral("%1").arg(numeroCFe, 6, 10, QLatin1Char('0'));
    // Taken from the state and not from the request, whose emit group may be empty.
    const QString cnpjEmit = estado(QStringLiteral("cnpjEmitente"));
    const QString base = cUF + quando.toString(QStringLiteral("yyMM")) + cnpjEmit
        + QStringLiteral("59") + nserie + nCFe + cNF;
    const int dv = digitoMod11(base);
    chave = base + QString::number(dv);
    const QString dEmi = quando.toString(QStringLiteral("yyyyMMdd"));
    const QString hEmi = quando.toString(QStringLiteral("HHmmss"));
    No *dest = inf.filho(QStringLiteral("dest"));
    cpfcnpj = dest ? dest->valor(QStringLiteral("CNPJ")) + dest->valor(QStringLiteral("CPF"))
                   : QString();
    // Same layout as for a sale, but with the cancellation's key and time and the cancelled sale's
    // total.
    qrcode = assinaturaQrCode(chave + QLatin1Char('|') + dEmi + hEmi + QLatin1Char('|') + vCFeTxt
                              + QLatin1Char('|') + cpfcnpj + QLatin1Char('|')
                              + ide->valor(QStringLiteral("signAC")));

    // chCanc has to be put back because the list is replaced. Id names the new document and chCanc
    // the cancelled one.
    inf.atributos = {{QStringLiteral("versao"), infVenda.atributo(QStringLiteral("versao"))},
                     {QStringLiteral("Id"), QStringLiteral("CFe") + chave},
                     {QStringLiteral("chCanc"), chCanc}};
    // Inserted backwards as in completarVenda, giving cUF, cNF, mod, nserieSAT, nCFe, dEmi, hEmi,
    // cDV. There is no tpAmb here.
    ide->filhos.insert(0, No{QStringLiteral("cDV"), {}, QString::number(dv), {}});
    ide->filhos.insert(0, No{QStringLiteral("hEmi"), {}, hEmi, {}});
    ide->filhos.insert(0, No{QStringLiteral("dEmi"), {}, dEmi, {}});
    ide->filhos.insert(0, No{QStringLiteral("nCFe"), {}, nCFe, {}});
    ide->filhos.insert(0, No{QStringLiteral("nserieSAT"), {}, nserie, {}});
    ide->filhos.insert(0, No{QStringLiteral("mod"), {}, QStringLiteral("59"), {}});
    ide->filhos.insert(0, No{QStringLiteral("cNF"), {}, cNF, {}});
    ide->filhos.insert(0, No{QStringLiteral("cUF"), {}, cUF, {}});
    ide->inserir(QStringLiteral("assinaturaQRCODE"), qrcode, {QStringLiteral("signAC")});
    // An empty emit is filled with the sale's whole group, address included. One that already has
    // children is left as sent.
    if (No *emitente = inf.filho(QStringLiteral("emit")); emitente && emitente->filhos.isEmpty())
        *emitente = *infVenda.filho(QStringLiteral("emit"));
    if (No *total = inf.filho(QStringLiteral("total")))
        total->acrescentar(QStringLiteral("vCFe"), vCFeTxt);
    // Last: inserting here moves the groups the pointers above point into.
    inf.filhos.insert(0, No{QStringLiteral("hEmi"), {}, hEmiVenda, {}});
    inf.filhos.insert(0, No{QStringLiteral("dEmi"), {}, dEmiVenda, {}});
    return assinar(serializar(canc), QStringLiteral("CFeCanc"));
}

QString SatEmulatorCore::CancelarUltimaVenda(int sessao, const QString &codigo,
                                             const QString &chave, const QString &dados)
{
    if (QString r = checarCodigo(sessao, 7000, codigo); !r.isEmpty())
        return r;
    // Either kind of block gives this same answer, unlike EnviarDadosVenda, which tells them
    // apart.
    if (estado(QStringLiteral("estadoOperacao"), QStringLiteral("0")) != QLatin1String("0"))
        return responder(
            sessao,
            QStringLiteral("%1|07004|0000|SAT bloqueado pelo contribuinte.|||").arg(sessao));
    const QString ultima = estado(QStringLiteral("ultimaChave"));
    if (ultima.isEmpty() || chave != QStringLiteral("CFe") + ultima)
        return responder(sessao,
                         QStringLiteral("%1|07002|1412|Cupom inválido.|1412|Rejeição: CF-e "
                                        "não é o último emitido pelo SAT")
                             .arg(sessao));
    QString rejeicao, chaveCanc, vCFe, cpfcnpj, qrcode;
    const QByteArray xml = completarCancelamento(dados, rejeicao, chaveCanc, vCFe, cpfcnpj, qrcode);
    if (xml.isEmpty())
        return responder(sessao,
                         QStringLiteral("%1|07007|%2|Erro de validação do conteúdo.|%2|%3")
                             .arg(sessao)
                             .arg(rejeicao.section(QLatin1Char('|'), 0, 0),
                                  rejeicao.section(QLatin1Char('|'), 1)));
    // With the key cleared, a repeated cancellation stops at the check above until a new sale is
    // made. It happens only after success, so a rejected request can be corrected and sent again.
    // The saved sale file stays, but is not reached without a key.
    gravar(QStringLiteral("ultimaChave"), QString());
    log(QStringLiteral("cancelamento CFe") + chaveCanc);
    // The key returned is the cancellation's own, while the total is that of the cancelled sale.
    const QStringList campos{QString::number(sessao),
                             QStringLiteral("07000"),
                             QStringLiteral("0000"),
                             QStringLiteral("Cupom cancelado com sucesso + conteúdo CF-e-SAT "
                                            "cancelado."),
                             QString(),
                             QString(),
                             QString::fromLatin1(xml.toBase64()),
                             agora().toString(QStringLiteral("yyyyMMddHHmmss")),
                             QStringLiteral("CFe") + chaveCanc,
                             vCFe,
                             cpfcnpj,
                             qrcode};
    return responder(sessao, campos.join(QLatin1Char('|')));
}
