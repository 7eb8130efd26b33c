/*
 * Narrows the payment types a sale's payment dialog offers to those its payment condition takes,
 * and words the warning when a type is refused or none is left. The condition's ID and two flags
 * have to be set before the dialog shows, because FormShow reads them to filter the shared
 * cdsTipoPagamento data set, and FormClose reads them again to put the full list back.
 * semTiposDePagamento is static and applies the same two restrictions in SQL, so it can answer
 * without a dialog and without touching that shared list.
 */
#include "sales/closing/NFCupomEfetuaPagamento.h"

#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"
#include "sales/SalesData.h"

#include <QSqlQuery>
#include <QStringList>

TfNFCupomEfetuaPagamento::TfNFCupomEfetuaPagamento(QWidget *owner)
    : TfFormBaseEfetuaPagamento(salesData().cdsCupomPagamento, salesData().cdsCupomFiscal, owner)
{
    setObjectName(QStringLiteral("fNFCupomEfetuaPagamento"));
    sID = QStringLiteral("IDCUPOM");
}

TfNFCupomEfetuaPagamento::TfNFCupomEfetuaPagamento(ClientDataSet *tabPagamentos, ClientDataSet *tabMaster,
                                                   QWidget *owner)
    : TfFormBaseEfetuaPagamento(tabPagamentos, tabMaster, owner)
{
    // The key column stays IDCUPOM here too, whichever tables are passed in.
    setObjectName(QStringLiteral("fNFCupomEfetuaPagamento"));
    sID = QStringLiteral("IDCUPOM");
}

void TfNFCupomEfetuaPagamento::FormShow()
{
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    if (!tipos->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    // With the flag on, nothing is narrowed by ID, so the dialog relies on the shared list having
    // been left complete, as FormClose does.
    if (!bTodos_TipoPagamento) {
        QStringList ids;
        // A failed selection leaves ids empty and ends like a condition without links. Types 1 and
        // 3 linked give "1,3".
        if (salesData().Seleciona_FormaPagamento_TipoPagamentoID(iID_FormaPagamento)) {
            ClientDataSet *ligados = salesData().cdsFormaPagamento_TipoPagamento;
            for (ligados->first(); !ligados->eof(); ligados->next())
                ids << ligados->fieldByName(QStringLiteral("ID_TIPOPAGAMENTO"))->asString();
        }
        // A condition with no linked type offers none.
        referenceLookups().Fitro_TipoPagamento_IDs(ids.isEmpty() ? QStringLiteral("0")
                                                                 : ids.join(','));
    }
    // This filter works on top of the ID selection, so a type has to pass both to be listed.
    if (!bFormaPagto_GerarContasReceber) {
        tipos->setFilter(QStringLiteral("GERAR_A_RECEBER <> 'S' "));
        tipos->setFiltered(true);
    }
    ComboTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    // Preselects the first type left; with an empty list no key is set.
    tipos->first();
    if (!tipos->isEmpty())
        ComboTipoPagamento->setKey(tipos->fieldByName(QStringLiteral("ID"))->value());
}

void TfNFCupomEfetuaPagamento::FormClose()
{
    // The base class closes while the list is still narrowed; only then is the shared data set
    // restored for its other users.
    TfFormBaseEfetuaPagamento::FormClose();
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    tipos->setFiltered(false);
    tipos->setFilter(QString());
    if (!bTodos_TipoPagamento)
        referenceLookups().Fitro_TipoPagamento_Todos();
}

QString TfNFCupomEfetuaPagamento::tipoNaoListado(const QString &digitado) const
{
    SqlConnection &conexao = *serverConnections().Conexao;
    // Searches the whole table, not the narrowed list, so it finds types the condition excludes.
    // The text is cut to 50 characters to fit the CAST, and the ordering settles which type is
    // named when several share the prefix.
    QSqlQuery tipo = conexao.query(
        QStringLiteral("SELECT FIRST 1 DESCRICAO, GERAR_A_RECEBER FROM TIPOPAGAMENTO WHERE "
                       "UPPER(DESCRICAO) STARTING WITH UPPER(CAST(:pa0 AS VARCHAR(50))) "
                       "ORDER BY DESCRICAO"),
        {digitado.left(50)});
    if (!tipo.next())
        return TfFormBaseEfetuaPagamento::tipoNaoListado(digitado);
    const QString forma =
        conexao.value(QStringLiteral("SELECT DESCRICAO FROM FORMAPAGAMENTO WHERE ID = :pa0"),
                      {iID_FormaPagamento})
            .toString()
            .trimmed();
    const bool aReceber = tipo.value(1).toString().trimmed() == QLatin1String("S");
    // The reason in %3 is added only when the type makes receivables and the condition does not;
    // otherwise %3 is empty and the sentence ends after the condition's name.
    return QStringLiteral("Atenção...\rO Tipo de Pagamento \"%1\" não é aceito pela Forma de "
                          "Pagamento \"%2\"%3.\rEscolha um dos tipos da lista, ou cancele o "
                          "pagamento e troque a Forma de Pagamento.")
        .arg(tipo.value(0).toString().trimmed(), forma,
             aReceber && !bFormaPagto_GerarContasReceber
                 ? QStringLiteral(", que não gera Contas à Receber")
                 : QString());
}

QString TfNFCupomEfetuaPagamento::semTiposDePagamento(int idForma, bool todos, bool geraReceber)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    // The types the dialog would list, and how many of them make receivables.
    QSqlQuery tipos = conexao.query(
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN T.GERAR_A_RECEBER = 'S' THEN 1 "
                       "ELSE 0 END), 0) FROM TIPOPAGAMENTO T")
            + (todos ? QString()
                     : QStringLiteral(" WHERE T.ID IN (SELECT L.ID_TIPOPAGAMENTO FROM "
                                      "FORMAPAGAMENTO_TIPOPAGAMENTO L WHERE "
                                      "L.ID_FORMAPAGAMENTO = :pa0)")),
        todos ? QVariantList() : QVariantList{idForma});
    // An aggregate without GROUP BY gives one row even when nothing matches, and COALESCE turns
    // the null sum into 0.
    const int quantos = tipos.next() ? tipos.value(0).toInt() : 0;
    const int aReceber = quantos > 0 ? tipos.value(1).toInt() : 0;
    // A condition that makes receivables needs just one type; otherwise at least one must not make
    // them. With three types, all making receivables, 3 > 3 fails and a warning follows; with two
    // making them, 3 > 2 returns empty.
    if (quantos > (geraReceber ? 0 : aReceber))
        return QString();
    const QString forma =
        conexao.value(QStringLiteral("SELECT DESCRICAO FROM FORMAPAGAMENTO WHERE ID = :pa0"),
                      {idForma})
            .toString()
            .trimmed();
    const QString ondeFormas = QStringLiteral(
        "Tributos - Movimentos > Formas de Pagamento, no quadro \"Tipos de Pagamento / "
        "Recebimento aceitos\"");
    const QString ondeTipos = QStringLiteral("Tributos - Movimentos > Tipo de Pagamentos");
    if (quantos == 0 && todos)
        return QStringLiteral("Atenção...\rNenhum Tipo de Pagamento está cadastrado para a Forma "
                              "de Pagamento \"%1\".\rCadastre os tipos que a loja recebe "
                              "(Dinheiro, Cartão, Crediário...) em %2.")
            .arg(forma, ondeTipos);
    if (quantos == 0)
        return QStringLiteral("Atenção...\rA Forma de Pagamento \"%1\" não tem nenhum Tipo de "
                              "Pagamento vinculado.\rVincule os tipos que ela aceita em %2, ou "
                              "marque nela \"Aderir a todos os Tipos de Pagamento/Recebimento\".")
            .arg(forma, ondeFormas);
    // Reached only with types present, all making receivables, and geraReceber false. The inner
    // text gets its menu path before it becomes %2 of the outer one.
    return QStringLiteral("Atenção...\rA Forma de Pagamento \"%1\" não gera Contas à Receber, e "
                          "todos os Tipos de Pagamento que ela aceita geram.\r%2")
        .arg(forma,
             todos ? QStringLiteral("Cadastre um tipo que não gere (Dinheiro, Cartão...) em %1.")
                         .arg(ondeTipos)
                   : QStringLiteral("Vincule a ela um tipo que não gere (Dinheiro, Cartão...) em "
                                    "%1.")
                         .arg(ondeFormas));
}
