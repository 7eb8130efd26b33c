/*
 * Fills the starting values of the land-lot contract dialogs from plain copies of an instalment,
 * its customer, the plot link and the plot. The small helpers count what is left, write the labels
 * and step a month back; the builders combine them, so a dialog's count and its "Parcela" label
 * come from the same instalment. Nothing is kept between calls. The renegotiation alone takes the
 * whole list, since it has to find the contract's first open instalment and add up the open
 * balances.
 */
#include "finance/customertabs/RepassesContasReceber.h"

#include <QDate>

namespace RepassesContasReceber {

// The instalment given counts as still to pay, hence the + 1: the last one, 120 of 120, gives 1
// and not 0.
int parcelasRestantes(const Parcela &p)
{
    return p.parcelaDe - p.parcela + 1;
}

QString parcelaDe(const Parcela &p)
{
    return QStringLiteral("Parcela: %1/%2").arg(p.parcela).arg(p.parcelaDe);
}

QString clienteTexto(const Cliente &c)
{
    // The name goes in last, so a "%1" inside it stays text and is not filled in.
    return QStringLiteral("%1-%2").arg(c.id).arg(c.nome);
}

QString mesAnterior(const QString &mesAno)
{
    // A first day makes it a full date that exists in each month, and the year turns by itself:
    // "01/2020" gives "12/2019".
    const QDate mes = QDate::fromString(QStringLiteral("01/") + mesAno.trimmed(),
                                        QStringLiteral("dd/MM/yyyy"));
    if (!mes.isValid())
        return {};
    return mes.addMonths(-1).toString(QStringLiteral("MM/yyyy"));
}

const Parcela *primeiraAberta(const QList<Parcela> &listadas, int numNota)
{
    for (const Parcela &p : listadas)
        if (p.numNota == numNota && p.saldo > 0)
            return &p;
    return nullptr;
}

RepassesLote::ValorPresente valorPresente(const Parcela &p, const Cliente &c,
                                          const RepassesLote::Vinculo &v, const Lote &lote)
{
    RepassesLote::ValorPresente e;
    e.parcelaApartir = p.parcela;
    e.parcelasRestante = parcelasRestantes(p);
    e.valorParcela = p.valor;
    e.taxaJuros = lote.taxaFinanciamento;
    e.nomeCliente = c.nome;
    e.cliente = clienteTexto(c);
    e.parcelaDe = parcelaDe(p);
    e.idEmpreendimento = v.idEmpreendimento;
    e.quadra = lote.quadra;
    e.numeroLote = lote.loteNum;
    e.numNota = p.numNota;
    e.idCliente = p.idCliente;
    e.idEmpresa = p.idEmpresa;
    return e;
}

RepassesLote::Reajuste reajuste(const Parcela &p, const Cliente &c,
                                const RepassesLote::Vinculo &v, const Lote &lote)
{
    RepassesLote::Reajuste e;
    e.taxaJuros = 1;
    e.parcelaInicio = p.parcela;
    e.parcelaFim = p.parcela + 12;
    e.cliente = clienteTexto(c);
    e.idCliente = p.idCliente;
    e.idEmpreendimento = v.idEmpreendimento;
    e.quadra = lote.quadra;
    e.numeroLote = lote.loteNum;
    e.numDocumento = p.numDocumento;
    e.numNota = p.numNota;
    e.valorAnterior = p.valor;
    return e;
}

RepassesLote::Renegociacao renegociacao(const QList<Parcela> &listadas, int numNota,
                                        const Cliente &c, const RepassesLote::Vinculo &v,
                                        const Lote &lote)
{
    RepassesLote::Renegociacao e;
    const Parcela *primeira = primeiraAberta(listadas, numNota);
    // Without an open instalment the entry goes back as constructed, before even the contract
    // number is set.
    if (!primeira)
        return e;
    e.numNota = numNota;
    e.parcelaApartir = primeira->parcela;
    e.parcelaAte = primeira->parcelaDe;
    // Taken from the numbering, not from counting the open rows in the list.
    e.qtdParcelas = parcelasRestantes(*primeira);
    e.valorParcela = primeira->valor;
    e.cliente = clienteTexto(c);
    e.parcelaDe = parcelaDe(*primeira);
    e.idEmpreendimento = v.idEmpreendimento;
    e.quadra = lote.quadra;
    e.numeroLote = lote.loteNum;
    for (const Parcela &p : listadas)
        if (p.numNota == numNota && p.saldo > 0)
            e.saldoRestante += p.saldo; // what is left to pay, not the instalment's value
    e.taxaJuros = 0;
    return e;
}

RepassesLote::Refinanciamento refinanciamento(const Parcela &primeira, const Cliente &c,
                                              const RepassesLote::Vinculo &v, const Lote &lote,
                                              double taxaFinanciamento, int idUsuario)
{
    RepassesLote::Refinanciamento e;
    // The caller's rate, where valorPresente takes the plot's own.
    e.taxaJuros = taxaFinanciamento;
    e.parcelaApartir = primeira.parcela;
    e.parcelaDeGeral = primeira.parcelaDe;
    e.parcelasRestante = parcelasRestantes(primeira);
    e.valorParcela = primeira.valor;
    e.idUsuario = idUsuario;
    e.idTipoDocumento = primeira.idTipoDocumento;
    e.nomeCliente = c.nome;
    e.cliente = clienteTexto(c);
    e.parcelaDe = parcelaDe(primeira);
    e.idEmpreendimento = v.idEmpreendimento;
    e.quadra = lote.quadra;
    e.numeroLote = lote.loteNum;
    e.valorFinanciado = lote.valorLote;
    e.numNota = primeira.numNota;
    e.idCliente = primeira.idCliente;
    e.idEmpresa = primeira.idEmpresa;
    e.taxaUltIGPM = primeira.percReajusteIGPM;
    e.anoMesIGPMAplicado = mesAnterior(primeira.mesAnoReajuste);
    return e;
}

} // namespace RepassesContasReceber
