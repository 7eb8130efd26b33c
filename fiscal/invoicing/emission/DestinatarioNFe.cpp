#include "fiscal/invoicing/emission/DestinatarioNFe.h"

#include "platform/Format.h"

#include <cmath>

DestinatarioNFe ClassificarDestinatario(const QString &pfPj, const QString &ie, bool exterior,
                                        bool usoConsumo)
{
    DestinatarioNFe d;
    const bool empresa = pfPj.trimmed().toUpper() == QLatin1String("J");
    if (exterior) {
        // A party abroad pays no Brazilian ICMS and carries no registration; an export to a
        // company is no sale to a final consumer unless it buys for its own use.
        d.consumidorFinal = !empresa || usoConsumo;
        return d;
    }
    if (!empresa)
        return d;
    const QString registro = ie.trimmed().toUpper();
    if (registro.startsWith(QLatin1String("ISENT"))) {
        // Exempt from registration: the layout takes no registration with this indicator.
        d.indIEDest = inIsento;
        d.consumidorFinal = usoConsumo;
        return d;
    }
    const QString digitos = Format::onlyDigits(registro);
    if (digitos.isEmpty())
        return d; // a company without registration pays no ICMS: a final consumer
    d.indIEDest = inContribuinte;
    d.IE = digitos;
    d.consumidorFinal = usoConsumo;
    return d;
}

namespace ConsumidorNFCe {

bool Identifica(const QString &documento)
{
    const QString digitos = Format::onlyDigits(documento);
    if (digitos.isEmpty())
        return !documento.trimmed().isEmpty(); // a foreign party's document, of letters
    return digitos.count(QLatin1Char('0')) != digitos.size()
           && digitos.count(QLatin1Char('9')) != digitos.size();
}

bool ExigeIdentificacao(double valorNota)
{
    // In cents: the value and the limit are amounts of money.
    return std::llround(valorNota * 100) >= std::llround(kLimiteIdentificacao * 100);
}

bool EnderecoCompleto(const QString &xLgr, const QString &nro, const QString &xBairro,
                      const QString &cMun, const QString &xMun, const QString &UF)
{
    for (const QString *campo : {&xLgr, &nro, &xBairro, &xMun, &UF})
        if (campo->trimmed().isEmpty())
            return false;
    return Format::onlyDigits(cMun).toInt() > 0;
}

QString MensagemSemIdentificacao(double valorNota)
{
    const QString reais = QStringLiteral("R$ #,##0.00");
    return QStringLiteral("A NFC-e desta venda, de %1, precisa do CPF ou do CNPJ do consumidor: a "
                          "partir de %2 a lei exige a identificação do comprador.\rEscolha na "
                          "venda um cliente com CPF ou CNPJ (cadastre-o em Cadastros > "
                          "\"Cliente\").")
        .arg(Format::formatFloat(reais, valorNota),
             Format::formatFloat(reais, kLimiteIdentificacao));
}

} // namespace ConsumidorNFCe
