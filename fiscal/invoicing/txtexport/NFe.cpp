/*
 * Computes the derived parts of the export model: the state code, the 43-digit access key, its
 * check digit and the cleaned texts that fixed-width fields need. SetChaveAcesso builds the key
 * from IDNFe and SetDVChaveAcesso reads the stored key, so IDNFe must be filled first and the two
 * called in that order. Both ignore their argument.
 */
#include "fiscal/invoicing/txtexport/NFe.h"

#include "dfe/model/CodeTables.h"

namespace NFe {

void TIDNFe::SetcUF(const QString &Value)
{
    // A text that is no state abbreviation gives no positive code and is ignored: "sp" stores
    // "35", but assigning "35" changes nothing.
    const int codigo = SiglaUFToCodigoUF(Value.toUpper());
    if (codigo > 0)
        FcUF = QString::number(codigo);
}

void TNFe::SetChaveAcesso(const QString &)
{
    const auto zeros = [](const QString &valor, int largura) {
        return Formatar(valor, largura, false, QLatin1Char('0'));
    };
    // The widths 2+4+14+2+3+9+1+8 make 43. Series "1" becomes "001"; a part longer than its width
    // keeps only its last characters.
    FChaveAcesso = zeros(IDNFe.cUF(), 2) + zeros(IDNFe.AAMM, 4)
        + zeros(LimparTexto(IDNFe.CNPJ), 14) + zeros(IDNFe.modf, 2)
        + zeros(IDNFe.serie.trimmed(), 3) + zeros(IDNFe.nNF.trimmed(), 9)
        + zeros(QString::number(IDNFe.tpEmis), 1) + zeros(QString::number(IDNFe.cNF), 8);
}

void TNFe::SetDVChaveAcesso(const QString &)
{
    // Modulo 11 from the rightmost digit, weights 2 to 9 and again from 2.
    int soma = 0;
    int peso = 2;
    for (int i = FChaveAcesso.size() - 1; i >= 0; --i) {
        const QChar c = FChaveAcesso.at(i);
        // Raising here leaves the previous check digit in place.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ConversionError(
                QStringLiteral("'%1' não é um valor inteiro válido (chave de acesso %2)")
                    .arg(c, FChaveAcesso));
        soma += c.digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // A remainder of 3 gives 8. Remainders 0 and 1 would give 11 and 10, which do not fit one
    // digit and become 0.
    const int digito = 11 - soma % 11;
    FDVChaveAcesso = QString::number(digito >= 10 ? 0 : digito);
}

QString TNFe::Formatar(const QString &Texto, int TamanhoDesejado, bool AcrescentarADireita,
                       QChar CaracterAcrescentar)
{
    const ushort u = CaracterAcrescentar.unicode();
    const bool alfanumerico = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')
        || (u >= 'a' && u <= 'z');
    const QChar preenche = alfanumerico ? CaracterAcrescentar : QLatin1Char(' ');

    // Capitals character by character, so that the length never changes.
    QString texto(Texto.size(), QLatin1Char(' '));
    for (int i = 0; i < Texto.size(); ++i)
        texto[i] = Texto.at(i).toUpper();
    // Blanks and control characters are trimmed at both ends.
    int inicio = 0;
    int fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    texto = texto.mid(inicio, fim - inicio);

    // The two texts pair by position and must stay equally long. Capitals are enough, since the
    // text is already in capitals here.
    static const QString comAcento = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ");
    static const QString semAcento = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUU");
    for (QChar &c : texto) {
        if (c.unicode() >= ' ' && c.unicode() <= '~' && c != QLatin1Char('?'))
            continue;
        const int i = comAcento.indexOf(c);
        c = i >= 0 ? semAcento.at(i) : QLatin1Char(' ');
    }

    const int falta = qMax(0, TamanhoDesejado - int(texto.size()));
    const QString enchimento(falta, preenche);
    const QString resultado = AcrescentarADireita
        ? texto.left(TamanhoDesejado) + enchimento
        : enchimento + texto.right(TamanhoDesejado);
    return resultado.toUpper();
}

QString TNFe::LimparTexto(const QString &Texto)
{
    static const QString comAcento = QStringLiteral("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
    static const QString semAcento = QStringLiteral("aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN");
    static const QString removidos =
        QStringLiteral("<>!#$%¨&*()_+={}[]?;:,|~^´æÆø£Øƒªº¿®½¼ßµþýÝ-./@\"`");
    QString texto;
    texto.reserve(Texto.size());
    // Case and blanks are kept; "5.102" becomes "5102".
    for (const QChar c : Texto) {
        const int i = comAcento.indexOf(c);
        if (i >= 0)
            texto += semAcento.at(i);
        else if (!removidos.contains(c))
            texto += c;
    }
    return texto;
}

} // namespace NFe
