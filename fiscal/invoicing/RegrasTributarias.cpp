/*
 * Prepares what the tax calculator needs from the configuration and the rate tables, and checks
 * the result. Emitente fills the issuer of the nota; AplicarOperacao settles the rates of a
 * document's item from the two states, and must run before AdicionarItem takes that item into the
 * nota. The CFOP functions are independent of this path and only rewrite codes.
 * RecusaSemAliquotaDeCredito comes last, since it reads both the issuer and the items already
 * added.
 */
#include "fiscal/invoicing/RegrasTributarias.h"

#include "data/ServerConnections.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "platform/data/SqlConnection.h"
#include "products/registry/TaxReference.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace RegrasTributarias {

// Any regime other than "S" or "P", an empty one included, counts as the regular regime. The state
// is put in upper case because the rate table compares abbreviations exactly, and a negative
// credit rate becomes 0.
void Emitente(TNotaFiscal &nota, const TConfiguracao_NFe_NFCe::Registro &cfg)
{
    const QString regime = cfg.Emit_TipoRegime.trimmed();
    nota.EmitenteNF.Estado = cfg.Emit_UF.trimmed().toUpper();
    nota.EmitenteNF.CRT = regime == QLatin1String("S")   ? TCRT::crtSimplesNacional
                          : regime == QLatin1String("P") ? TCRT::crtSimplesExcessoReceita
                                                         : TCRT::crtRegimeNormal;
    nota.EmitenteNF.ALiqCSOSN = std::max(0.0, cfg.Emit_ICMS);
}

// A blank destination counts as internal, so an operation without a known partner state is taxed
// as one inside the issuer's state.
Destino DestinoDaOperacao(const QString &ufEmitente, const QString &ufDestino)
{
    const QString destino = ufDestino.trimmed().toUpper();
    if (destino == QLatin1String("EX"))
        return Destino::Exterior;
    if (destino.isEmpty() || destino == ufEmitente.trimmed().toUpper())
        return Destino::Interno;
    return Destino::Interestadual;
}

QString CfopDoDestino(const QString &cfop, Destino destino)
{
    const QString codigo = cfop.trimmed();
    if (codigo.isEmpty())
        return codigo;
    // The new first digit is built from the group's base and not from the old digit, so applying
    // this twice gives the same code. For example, 5102 sent to another state becomes 6102, and
    // 6102 brought back inside becomes 5102; an entry code 1102 from abroad becomes 3102.
    const QChar grupo = codigo.at(0);
    const int passo = destino == Destino::Interno ? 0 : destino == Destino::Interestadual ? 1 : 2;
    QChar novo;
    if (grupo == QLatin1Char('5') || grupo == QLatin1Char('6') || grupo == QLatin1Char('7'))
        novo = QChar(u'5' + passo);
    else if (grupo == QLatin1Char('1') || grupo == QLatin1Char('2') || grupo == QLatin1Char('3'))
        novo = QChar(u'1' + passo);
    else
        return codigo;
    return novo + codigo.mid(1);
}

// Accepts the code with or without its dot and returns it dotted: 5102 and 5.102 both give 1.102.
// A text that is not four characters starting with 5, 6 or 7 comes back only trimmed.
QString CfopDeEntrada(const QString &cfopSaida)
{
    const QString digitos = cfopSaida.trimmed().remove(QLatin1Char('.'));
    if (digitos.size() != 4 || (digitos.at(0) != QLatin1Char('5') && digitos.at(0) != QLatin1Char('6')
                                && digitos.at(0) != QLatin1Char('7')))
        return cfopSaida.trimmed();
    // Four below the exit digit is the entry digit of the same reach: 5 gives 1, 6 gives 2 and 7
    // gives 3.
    const QChar grupo = QChar(digitos.at(0).unicode() - 4);
    QString operacao = digitos.mid(1);
    // The buyer's side of operations whose code differs from the seller's.
    static const QHash<QString, QString> kCompra = {
        {QStringLiteral("101"), QStringLiteral("102")}, {QStringLiteral("401"), QStringLiteral("403")},
        {QStringLiteral("402"), QStringLiteral("403")}, {QStringLiteral("405"), QStringLiteral("403")}};
    const auto formatado = [&](const QString &op) {
        return grupo + QLatin1Char('.') + op;
    };
    const QString proprio = formatado(operacao);
    const QString compra = formatado(kCompra.value(operacao, operacao));
    // The table is asked only when the buyer's operation differs from the seller's. 5.405 gives
    // 1.403 if the CFOP table has it, otherwise 1.405, which is returned without being looked up.
    if (compra != proprio
        && !serverConnections().Conexao->exists(QStringLiteral("select 1 from CFOP where ID = :pa0"),
                                                {compra}))
        return proprio;
    return compra;
}

// Looks up the rates by the product's NCM and the pair of states. No value means no row for them,
// which lets the caller keep the item's own rates instead of reading zeros.
std::optional<TributosDoNCM> TributosEntreEstados(int idProduto, const QString &ufOrigem,
                                                  const QString &ufDestino)
{
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("select first 1 T.ALIQUOTA_INTERNA, T.ALIQUOTA_INTERESTADUAL, T.MVA_IVA "
                       "from TRIB_UF_ORI_DES T join PRODUTO P on P.ID_NCM_SH = T.ID_NCM_SH "
                       "join UF O on O.ID = T.ID_UF_ORIGEM join UF D on D.ID = T.ID_UF_DESTINO "
                       "where P.ID = :pa0 and O.UF_ESTADO = :pa1 and D.UF_ESTADO = :pa2"),
        {idProduto, ufOrigem.trimmed().toUpper(), ufDestino.trimmed().toUpper()});
    if (!q.next())
        return std::nullopt;
    const double interna = q.value(0).toDouble();
    const double interestadual = q.value(1).toDouble();
    const double mva = q.value(2).toDouble();
    TributosDoNCM t;
    t.aliquotaICMSST = interna;
    // Inside one state the internal rate serves both the operation and the substitution, and the
    // margin is used as stored. Between states the operation takes the interstate rate, while the
    // substitution keeps the internal one.
    if (ufOrigem.trimmed().toUpper() == ufDestino.trimmed().toUpper()) {
        t.aliquotaICMS = interna;
        t.mva = mva;
    } else {
        t.aliquotaICMS = interestadual;
        // The margin is adjusted for the gap between the two rates; a result of zero or less gives
        // way to the stored margin.
        const double ajustado = MvaAjustado(mva, interestadual, interna);
        t.mva = ajustado > 0 ? ajustado : mva;
    }
    return t;
}

// Changes the item in place. A consumer sale is treated as internal whatever the partner's state,
// and an operation abroad returns early with every rate as it came.
void AplicarOperacao(ItemDocumento &d, int idProduto, const Operacao &op)
{
    const Destino destino =
        op.consumidor ? Destino::Interno : DestinoDaOperacao(op.ufEmitente, op.ufDestino);
    if (destino == Destino::Exterior)
        return;
    // For a consumer of another state this is the issuer's own state, so the lookups below use the
    // issuer's state on both sides.
    const QString ufDestino = destino == Destino::Interno ? op.ufEmitente : op.ufDestino;
    if (op.taxasDoNCM) {
        if (const auto t = TributosEntreEstados(idProduto, op.ufEmitente, ufDestino)) {
            // Inside the state the item's own ICMS rate stands; the row gives the
            // substitution's rate and margin.
            if (destino == Destino::Interestadual)
                d.aliquotaICMS = t->aliquotaICMS;
            // A row found replaces the item's substitution rate even with 0, and the test below
            // then sees that 0 and skips the fund's lookup.
            d.aliquotaICMSST = t->aliquotaICMSST;
            d.mva = t->mva;
        }
    }
    // The substitution goes to the destination's state, and with it that state's poverty fund
    // for the goods.
    if (d.aliquotaICMSST > 0)
        d.aliquotaFCPST = invoicingData().AliquotaFCPProduto(idProduto, ufDestino);
    // The poverty fund on the operation's own ICMS is the issuer's state's, in an operation
    // inside that state (across a line it goes, if at all, to the destination's share).
    if (destino == Destino::Interno)
        d.aliquotaFCP = invoicingData().AliquotaFCPProduto(idProduto, op.ufEmitente);
}

// An empty text means nothing to refuse. The credit rate matters only to a Simples Nacional
// issuer, and only the first offending item is named.
QString RecusaSemAliquotaDeCredito(const TNotaFiscal &nota)
{
    if (!nota.SimplesNacional() || nota.EmitenteNF.ALiqCSOSN > 0)
        return {};
    int posicao = 0;
    for (const auto &item : nota.ItensNF) {
        // Counted before the situation is tested, so the message gives the item's place among all
        // items, starting at 1, and not among those that grant credit.
        ++posicao;
        if (item->CSOSN != TCSOSN::csosn101 && item->CSOSN != TCSOSN::csosn201)
            continue;
        return QStringLiteral(
                   "O item %1 (CSOSN %2) dá ao comprador o crédito do ICMS do Simples Nacional, "
                   "mas a empresa não informou a alíquota desse crédito (a da sua faixa de "
                   "receita). Informe-a em \"ICMS praticado\" de %3.")
            .arg(posicao)
            .arg(CsosnTexto(item->CSOSN),
                 TConfiguracao_NFe_NFCe::TelaDaEmpresa(
                     QStringLiteral("Configurações NF-e / NFC-e ( Funcional Vendas )")));
    }
    return {};
}

} // namespace RegrasTributarias
