/*
 * Converts values of an NF-e into the text codes and amounts an import stores: formatted documents
 * and postal codes, tax and freight codes, zero-filled numbers, shares and percentages. The
 * functions depend only on their arguments, so they can be called in any order.
 */
#include "dfe/model/ImportacaoNFeCodigos.h"

#include "dfe/model/NFe.h"
#include "platform/Format.h"

#include <cmath>

namespace ImportacaoNFe {

DocumentoParte documentoParte(const QString &cnpjcpf)
{
    const QString numero = cnpjcpf.trimmed();
    DocumentoParte d;
    if (numero.size() == 11)
        d.cpf = numero.mid(0, 3) + '.' + numero.mid(3, 3) + '.' + numero.mid(6, 3) + '-'
            + numero.mid(9, 2);
    else if (numero.size() >= 12)
        d.cnpj = FormataCNPJ(numero);
    // Fewer than 11 characters still give "F", with both document fields left empty.
    d.pessoa = numero.size() >= 12 ? QStringLiteral("J") : QStringLiteral("F");
    return d;
}

QString formataCEP(int cep)
{
    if (cep <= 0)
        return {};
    // Filling to eight digits restores a leading zero lost in the int: 1234567 gives 01.234-567.
    const QString d = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
    return d.left(2) + '.' + d.mid(2, 3) + '-' + d.mid(5);
}

QString codigoCST(const TICMS &icms)
{
    const QString origem = QString::number(int(icms.orig));
    // CSOSN is tested first and wins when both codes are set.
    if (icms.CSOSN != csosnVazio)
        return origem + CSOSNIcmsToStr(icms.CSOSN);
    if (icms.CST == cst45)
        return origem + QStringLiteral("45");
    if (icms.CST == cstVazio || icms.CST == cstICMSSN)
        return {};
    return origem + CSTIcmsToStr(icms.CST);
}

QString codigoFrete(TpcnModalidadeFrete modFrete, const QString &anterior)
{
    switch (modFrete) {
    case mfContaEmitente: return QStringLiteral("0");
    case mfContaDestinatario: return QStringLiteral("1");
    case mfContaTerceiros: return QStringLiteral("2");
    case mfSemFrete: return QStringLiteral("3");
    // Other modes keep the caller's earlier code.
    default: return anterior;
    }
}

QString numeroNota(int nNF)
{
    return QStringLiteral("%1").arg(nNF, 9, 10, QLatin1Char('0'));
}

QString numeroVenda(int nNF)
{
    return QStringLiteral("%1").arg(nNF, 9, 10, QLatin1Char('0'));
}

QString serieNota(int serie)
{
    return QStringLiteral("%1").arg(serie, 3, 10, QLatin1Char('0'));
}

QString relacionador(int posicao, int idNota, int idProduto)
{
    // The widths are minimums: 12, 345 and 6 give 000001200003450000006, but a longer number
    // widens the key.
    return QStringLiteral("%1%2%3")
        .arg(posicao, 7, 10, QLatin1Char('0'))
        .arg(idNota, 7, 10, QLatin1Char('0'))
        .arg(idProduto, 7, 10, QLatin1Char('0'));
}

QString digitosChave(const QString &id)
{
    return Format::onlyDigits(id).left(44);
}

QVector<double> rateia(double valor, const QVector<double> &pesos)
{
    QVector<double> partes(pesos.size(), 0.0);
    if (pesos.isEmpty())
        return partes;
    double soma = 0;
    for (double p : pesos)
        soma += p;
    // Works in whole cents, and the last share takes what is left, so rounding loses nothing:
    // 10.00 over three equal weights gives 3.33, 3.33 and 3.34.
    const qint64 centavos = std::llround(valor * 100);
    // Weights adding up to zero cannot be divided by, so the first share takes the full value.
    if (soma == 0) {
        partes[0] = centavos / 100.0;
        return partes;
    }
    qint64 dados = 0;
    for (int i = 0; i + 1 < pesos.size(); ++i) {
        const qint64 parte = std::llround(double(centavos) * pesos[i] / soma);
        partes[i] = parte / 100.0;
        dados += parte;
    }
    partes.back() = (centavos - dados) / 100.0;
    return partes;
}

double taxa(double parte, double total)
{
    // A percentage: 25 of 200 gives 12.5.
    return total == 0 ? 0.0 : parte / total * 100;
}

} // namespace ImportacaoNFe
