/*
 * Builds and checks the numbers that fiscal documents carry, looks up municipalities in text files
 * and prepares the XML signature; nothing is kept between calls. GerarChaveAcesso gets its random
 * code from SortearCodigoNumerico, which repeats its draw until CodigoNumericoValido accepts one.
 * The validators that index digits test the length first, so the positions they read exist. Input
 * that does not fit gives false, an empty text or 0, except where an exception is raised for a
 * code below -2 or an unquoted attribute.
 */
#include "dfe/services/DFeUtilities.h"

#include "dfe/model/CheckDigit.h"
#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/XmlDSig.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"
#include "platform/os/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

using XmlDSig::kDSig;

namespace {

// The number zero-padded to the width; a longer number keeps its leftmost digits.
QString fixedWidth(qint64 value, int width)
{
    const QString s = QString::number(value);
    // With width 3, 7 gives "007" and 1234 gives "123"; the exact length keeps each field of the
    // access key in its place.
    return s.size() < width ? s.rightJustified(width, QLatin1Char('0')) : s.left(width);
}

int currentYear2()
{
    return QDate::currentDate().year() % 100;
}

// The years are compared as plain numbers from 0 to 99: in 2024 with margin 1, "23" to "25" pass.
bool yearWithin(const QString &twoDigits, int margin)
{
    const int ano = twoDigits.toInt();
    const int atual = currentYear2();
    return ano >= atual - margin && ano <= atual + margin;
}

QString municipalityFile(const QString &uf, const QString &pasta)
{
    QString folder = pasta.isEmpty() ? ProgramFolder::path() + QLatin1String("MunIBGE") : pasta;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String("MunIBGE-UF") + QString::number(UFToCodigoUF(uf))
        + QLatin1String(".txt");
}

QStringList municipalityLines(const QString &uf, const QString &pasta)
{
    const QString path = municipalityFile(uf, pasta);
    // No list for the state means no lines, so the lookups end with an empty name or code 0
    // instead of an error.
    if (!QFileInfo::exists(path))
        return {};
    return FiscalText::splitLines(FiscalText::readTextFile(path));
}

const QString kC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");

} // namespace

QString GerarChaveAcesso(int AUF, const QDateTime &ADataEmissao, const QString &ACNPJCPF,
                         int ASerie, int ANumero, int ATipoEmissao, int ACodigo, int AModelo)
{
    if (ACodigo < -2)
        throw ETucaDFeException(QStringLiteral("Código Numérico inválido, Chave não Gerada"));
    // The draw for -1 and 0 comes before -2 is turned into 0; the other way round, a zero code
    // kept on purpose would be drawn anew.
    int codigo = ACodigo == -1 ? 0 : ACodigo;
    if (codigo == 0)
        codigo = SortearCodigoNumerico(ANumero);
    // -2 asks for the code 0 itself (a document read back keeps its zero code).
    if (codigo == -2)
        codigo = 0;

    const QDate data = ADataEmissao.isValid() ? ADataEmissao.date() : fiscalZeroDate();
    const QString documento = Format::onlyDigits(ACNPJCPF);
    // The parts come to 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 = 43 digits. March 2024 gives "2403", and
    // an 11-digit CPF gets three zeros in front.
    const QString chave = fixedWidth(AUF, 2) + fixedWidth(data.year() % 100, 2)
        + fixedWidth(data.month(), 2)
        + (documento.size() < 14 ? documento.rightJustified(14, QLatin1Char('0'))
                                 : documento.left(14))
        + fixedWidth(AModelo, 2) + fixedWidth(ASerie, 3) + fixedWidth(ANumero, 9)
        + fixedWidth(ATipoEmissao, 1) + fixedWidth(codigo, 8);
    return chave + QString::number(CheckDigit::modulo11(chave, 2, 9));
}

bool CodigoNumericoValido(int ACodigo, qint64 ANumero)
{
    if (ACodigo <= 0 || ACodigo > 99999999 || qint64(ACodigo) == ANumero)
        return false;
    // Padding makes leading zeros count: 1234567 becomes "01234567", which rises by one and is
    // refused.
    const QString d = fixedWidth(ACodigo, 8);
    bool iguais = true;
    bool crescente = true;
    for (int i = 1; i < d.size(); ++i) {
        const int anterior = d[i - 1].digitValue();
        const int atual = d[i].digitValue();
        iguais = iguais && atual == anterior;
        // The remainder lets 0 follow 9, since (9 + 1) % 10 = 0; "78901234" counts as rising.
        crescente = crescente && atual == (anterior + 1) % 10;
    }
    return !iguais && !crescente;
}

int SortearCodigoNumerico(qint64 ANumero)
{
    for (;;) {
        // The upper bound is exclusive, so the draw gives 1 to 99999999. At most 20 of these are
        // refused (9 of equal digits, 10 rising, the number itself), so the loop rarely turns
        // twice.
        const int codigo = int(QRandomGenerator::system()->bounded(1, 100000000));
        if (CodigoNumericoValido(codigo, ANumero))
            return codigo;
    }
}

QString FormatarChaveAcesso(const QString &AChave)
{
    const QString digitos = Format::onlyDigits(AChave);
    QStringList grupos;
    for (qsizetype i = 0; i < digitos.size(); i += 4)
        grupos << digitos.mid(i, 4);
    return grupos.join(QLatin1Char(' '));
}

bool ValidarNumeroDI(const QString &ADI)
{
    // Separators are dropped before counting: "24/1234567-8" leaves 10 digits and is refused by
    // the length test.
    const QString d = Format::onlyDigits(ADI);
    if (d.size() != 11 && d.size() != 12)
        return false;
    if (d.at(0) != QLatin1Char('2') && d.at(0) != QLatin1Char('4'))
        return false;
    if (!yearWithin(d.mid(1, 2), 1))
        return false;
    return CheckDigit::modulo11(d.left(d.size() - 1), 2, 9) == d.back().digitValue();
}

bool ValidarNumeroDA(const QString &ADA)
{
    return ADA.size() == 12 && FiscalText::isAllDigits(ADA) && yearWithin(ADA.left(2), 1);
}

bool ValidarNumeroDeclaracaoImpressa(const QString &ANumero)
{
    // Static, so the pattern is built once. Only the shape is tested: each separator is optional
    // by itself and the check digit is not recomputed.
    static const QRegularExpression forma(QStringLiteral("^\\d{2}/?\\d{7}-?\\d$"));
    return forma.match(ANumero.trimmed()).hasMatch();
}

bool ValidarNumeroRE(const QString &ARE)
{
    if (ARE.size() != 12 || !FiscalText::isAllDigits(ARE) || !yearWithin(ARE.left(2), 1))
        return false;
    const int sequencia = ARE.mid(9, 3).toInt();
    return sequencia >= 1 && sequencia <= 999;
}

bool ValidarDrawback(const QString &ADrawback)
{
    QString d = Format::onlyDigits(ADrawback);
    // Eleven digits lose the first two, the century of a four-digit year: "20240012345" goes on as
    // "240012345", with the year "24" in front.
    if (d.size() == 11)
        d = d.mid(2);
    if (d.size() != 9 || !yearWithin(d.left(2), 2))
        return false;
    return CheckDigit::modulo11(d.left(8), 2, 9) == d.at(8).digitValue();
}

bool ValidarRECOPI(const QString &ARECOPI)
{
    const QString d = Format::onlyDigits(ARECOPI);
    if (d.size() != 20)
        return false;
    // The second check digit covers the first one too: 18 digits go into one, 19 into the other.
    return CheckDigit::modulo11(d.left(18), 1, 18) == d.at(18).digitValue()
        && CheckDigit::modulo11(d.left(19), 1, 19) == d.at(19).digitValue();
}

bool ValidarNVE(const QString &ANVE)
{
    if (ANVE.size() != 6)
        return false;
    auto letter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    return letter(ANVE.at(0)) && letter(ANVE.at(1)) && FiscalText::isAllDigits(ANVE.mid(2));
}

QString ObterNomeMunicipio(int ACodigo, const QString &AUF, const QString &APasta)
{
    const QString codigo = QString::number(ACodigo);
    for (QString linha : municipalityLines(AUF, APasta)) {
        const qsizetype p = linha.indexOf(codigo);
        if (p >= 0)
            return linha.remove(p, codigo.size()).trimmed();
    }
    return QString();
}

int ObterCodigoMunicipio(const QString &AMunicipio, const QString &AUF, const QString &APasta)
{
    const QString procurado = FiscalText::removeAccents(AMunicipio).toUpper();
    // Any line begins with an empty text, so without this test an empty name would return the
    // first municipality of the file.
    if (procurado.trimmed().isEmpty())
        return 0;
    for (const QString &linha : municipalityLines(AUF, APasta)) {
        // The name is compared from the ninth character on and by its beginning only, so the order
        // of the file decides between names that begin alike.
        if (FiscalText::removeAccents(linha).toUpper().mid(8).startsWith(procurado)) {
            bool ok = false;
            const int codigo = linha.left(7).trimmed().toInt(&ok);
            return ok ? codigo : 0;
        }
    }
    return 0;
}

QByteArray StrCrypt(const QByteArray &ATexto, const QByteArray &AChave)
{
    if (AChave.isEmpty())
        return ATexto;
    QByteArray result = ATexto;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char k = AChave.at(i % AChave.size());
        // Equal bytes would give zero, so they stay. "A" (0x41) with key byte "1" (0x31) becomes
        // 0x70, and a second pass turns 0x70 back into 0x41.
        if (result.at(i) != k)
            result[i] = char(result.at(i) ^ k);
    }
    return result;
}

QString CalcularHashCSRT(const QString &ACSRT, const QString &AChave)
{
    const QByteArray digest = QCryptographicHash::hash(Cp1252::encode(ACSRT + AChave),
                                                       QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64());
}

bool TemAssinatura(const QString &AXML)
{
    return AXML.toLower().contains(QLatin1String("<signature"));
}

QString MontarModeloAssinatura(const QString &AURI, bool AIncluirCertificado,
                               const QString &AAtributos, TSSLDgst ADigest)
{
    QString metodoAssinatura = kDSig + QLatin1String("rsa-sha1");
    QString metodoDigest = kDSig + QLatin1String("sha1");
    // The signature and digest methods change together. A digest other than these two keeps the
    // SHA-1 pair.
    if (ADigest == dgstSHA256) {
        metodoAssinatura = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
        metodoDigest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    } else if (ADigest == dgstSHA512) {
        metodoAssinatura = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
        metodoDigest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    }
    const QString uri = AURI.isEmpty() ? QString()
                                       : QLatin1Char('#') + FiscalText::escapeXml(AURI);
    auto metodo = [](const char *tag, const QString &algoritmo) {
        return QLatin1Char('<') + QLatin1String(tag) + QLatin1String(" Algorithm=\"") + algoritmo
            + QLatin1String("\" />");
    };
    // XML-DSig fixes this order of elements. AAtributos follows the closing quote directly, so it
    // must bring its own leading blank. The enveloped-signature transform takes the signature
    // itself out of the data before the data is canonicalized and digested.
    return QLatin1String("<Signature xmlns=\"") + kDSig + QLatin1Char('"') + AAtributos
        + QLatin1String("><SignedInfo>") + metodo("CanonicalizationMethod", kC14N)
        + metodo("SignatureMethod", metodoAssinatura) + QLatin1String("<Reference URI=\"")
        + uri + QLatin1String("\"><Transforms>")
        + metodo("Transform", kDSig + QLatin1String("enveloped-signature"))
        + metodo("Transform", kC14N) + QLatin1String("</Transforms>")
        + metodo("DigestMethod", metodoDigest)
        + QLatin1String("<DigestValue></DigestValue></Reference></SignedInfo>"
                        "<SignatureValue></SignatureValue><KeyInfo>")
        + (AIncluirCertificado
               ? QLatin1String("<X509Data><X509Certificate></X509Certificate></X509Data>")
               : QLatin1String(""))
        + QLatin1String("</KeyInfo></Signature>");
}

QString ObterURIReferencia(const QString &AXML, const QString &AAtributo)
{
    const QString nome = AAtributo.isEmpty() ? QStringLiteral("Id") : AAtributo;
    const qsizetype p = AXML.indexOf(nome + QLatin1Char('='));
    if (p < 0)
        return QString();
    // With the default name, p + 2 is the "=" itself, so the search starts just before the opening
    // quote.
    const qsizetype abre = AXML.indexOf(QLatin1Char('"'), p + 2);
    if (abre < 0)
        throw ETucaDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype fecha = AXML.indexOf(QLatin1Char('"'), abre + 1);
    if (fecha < 0)
        throw ETucaDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    return AXML.mid(abre + 1, fecha - abre - 1);
}
