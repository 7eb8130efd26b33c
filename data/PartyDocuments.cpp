/*
 * Keeps one list of referring columns per kind of party and derives the rest from it: key, company
 * column and trigger names, the count of what still holds a party, and the text that refuses its
 * delete. Rows made with their own key keep their column and key name, while the others get names
 * ending in _CAD. The lines oQueSegura returns are the input of recusaDaExclusao, which joins them
 * into one sentence. The lists are constant, so pointers to their rows stay valid during a call.
 */
#include "data/PartyDocuments.h"

#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"

#include <algorithm>

namespace PartyDocuments {

namespace {

// Rows marked with this are skipped by oQueSegura, so they never block a delete.
const Vinculo kParte = Vinculo::Acompanha;

// The order here is the order of the lines in the refusal. Rows sharing the same plural text are
// added into one line, so changing one wording of TRANSF_LOTE_CLIENTE alone would split its count
// in two.
const QList<Documento> kDoCliente = {
    {"LANCAMENTO_A_RECEBER", "ID_CLIENTE", "lançamento a receber", "lançamentos a receber"},
    {"CUPOMFISCAL", "ID_CLIENTE", "venda", "vendas"},
    {"CHEQUE_EXTERNO", "ID_CLIENTE", "cheque", "cheques"},
    {"CLIENTE_TROCA_HAVER", "ID_CLIENTE", "crédito", "créditos"},
    {"ORCAMENTO", "ID_CLIENTE", "orçamento", "orçamentos"},
    {"ORDEMSERVICO", "ID_CLIENTE", "ordem de serviço", "ordens de serviço"},
    {"CLIENTECONSIGNADO", "ID_CLIENTE", "consignação", "consignações"},
    {"TITULO_COBRANCA", "ID_CLIENTE", "boleto", "boletos"},
    {"LANCTO_A_REC_REFINAN", "ID_CLIENTE", "parcela refinanciada", "parcelas refinanciadas"},
    {"LANCTO_A_REC_CONTRREFI", "ID_CLIENTE", "refinanciamento", "refinanciamentos"},
    {"PEDIDO_APP", "ID_CLIENTE", "pedido do aplicativo", "pedidos do aplicativo", Vinculo::Segura,
     "FK_PEDIDO_APP_CLIENTE"},
    {"OS_VEICULO_CLIENTE", "ID_CLIENTE", "veículo", "veículos"},
    {"LT_LOTE", "ID_CLIENTE", "lote", "lotes"},
    {"TRANSF_LOTE_CLIENTE", "ID_CLIENTE_ANTIGO", "transferência de lote",
     "transferências de lotes"},
    {"TRANSF_LOTE_CLIENTE", "ID_CLIENTE_NOVO", "transferência de lote", "transferências de lotes",
     Vinculo::Segura, nullptr, "TRANSF_LOTE_CLIENTE_NOVO"},
    {"IM_ALUGUEL_CLIENTE", "ID_CLIENTE", "aluguel como locatário", "aluguéis como locatário",
     Vinculo::Segura, nullptr, nullptr, "IM_ALUGUEL", "ID_ALUGUEL"},
    {"IM_ALUGUEL_FIADORES", "ID_CLIENTE", "aluguel como fiador", "aluguéis como fiador",
     Vinculo::Segura, nullptr, nullptr, "IM_ALUGUEL", "ID_ALUGUEL"},
    {"EVENTOS_AGENDAMENTO", "ID_CLIENTE", "agendamento de evento", "agendamentos de eventos"},
    {"EVENTOS_VENDAS", "ID_CLIENTE", "venda de evento", "vendas de eventos"},
    {"BUFFET_INF_PEDIDO", "ID_CLIENTE", "pedido de buffet", "pedidos de buffet"},
    {"BUFFET_INF_HOMENAGEADOS", "ID_CLIENTE", "homenagem em pedido de buffet",
     "homenagens em pedidos de buffet"},
    {"CL_TRATAMENTOS", "ID_CLIENTE", "tratamento", "tratamentos", Vinculo::Segura,
     "FK_CL_TRATAMENTOS_CLIENTE"},
    {"CL_ANAMNESE_CLIENTE", "ID_CLIENTE", "anamnese", "anamneses", Vinculo::Segura,
     "FK_CL_ANAMNESE_CLI_CLI"},
    {"CL_CLIENTE_CONVENIO", "ID_CLIENTE", "convênio", "convênios", Vinculo::Segura,
     "FK_CL_CLI_CONV_CLI"},
    {"CL_CLIENTE_NUM_PRONTUARIO", "ID_CLIENTE", "prontuário", "prontuários", Vinculo::Segura,
     "FK_CL_CLI_PRONT_CLI"},
    {"CLIENTE_ACOMPANHAR", "ID_CLIENTE", "acompanhamento", "acompanhamentos", Vinculo::Segura,
     "FK_CLIENTE_ACOMPANHAR_CLIENTE"},
    {"SMS_CLIENTES", "ID_CLIENTE", "mensagem SMS", "mensagens SMS"},
    // The point of sale's default customer.
    {"PDV", "ID_CLIENTE", "PDV", "PDVs"},
    // The registry's own parts.
    {"CLIENTEFILHOS", "ID_CLIENTE", "filho", "filhos", kParte},
    {"CLIENTE_USER_APP", "ID_CLIENTE", "acesso ao aplicativo", "acessos ao aplicativo", kParte,
     "FK_CLIENTE_USER_APP_CLIENTE"},
};

// Counted without a company filter, because daEmpresa is false for a supplier.
const QList<Documento> kDoFornecedor = {
    {"LANCAMENTO_A_PAGAR", "ID_FORNECEDOR", "lançamento a pagar", "lançamentos a pagar"},
    {"NOTAFISCAL", "ID_FORNECEDOR", "nota fiscal", "notas fiscais"},
    {"PEDIDO_COMPRA", "ID_FORNECEDOR", "pedido de compra", "pedidos de compra"},
    {"PEDIDO_COMPRA_PREV_FAT", "ID_FORNECEDOR", "previsão de faturamento",
     "previsões de faturamento"},
    {"PRODUTO_FORNECEDOR", "ID_FORNECEDOR", "produto fornecido", "produtos fornecidos"},
    {"INVENTARIO_ITENS", "ID_FORNECEDOR", "item de inventário", "itens de inventário",
     Vinculo::Segura, "FK_INVENTARIO_ITEM_FORNECEDOR"},
    {"FORNECEDOR_ACOMPANHAR", "ID_FORNECEDOR", "acompanhamento", "acompanhamentos",
     Vinculo::Segura, "FK_FORNECEDOR_ACOMPANHAR_FORNEC"},
    {"SMS_FORNECEDORES", "ID_FORNECEDOR", "mensagem SMS", "mensagens SMS"},
    // The properties a supplier owns are the property registry's rows of their owners.
    {"IM_IMOVEL_PROP", "ID_FORNEC", "imóvel", "imóveis", kParte, "FK_IM_IMOVEL_PROP_FORNEC"},
};

// The database's refusal of a party's delete names the documents that hold it.
const bool nomesDosDocumentos = [] {
    // Runs during static initialisation, which follows the order of definition within a source
    // file; both lists must therefore stay defined above this point.
    for (const QList<Documento> *lista : {&kDoCliente, &kDoFornecedor}) {
        for (const Documento &d : *lista)
            nomearTabela(QString::fromLatin1(d.tabela), QString::fromUtf8(d.varios));
    }
    return true;
}();

// Recognises the one table that is judged by its balance instead of its number of rows; renaming
// it in the list without changing this text would turn the credit into a plain count.
bool credito(const Documento &d)
{
    return qstrcmp(d.tabela, "CLIENTE_TROCA_HAVER") == 0;
}

QString emReais(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

} // namespace

QString tabelaDaParte(Parte parte)
{
    return parte == Parte::Cliente ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECEDOR");
}

bool daEmpresa(Parte parte)
{
    return parte == Parte::Cliente;
}

const QList<Documento> &documentos(Parte parte)
{
    return parte == Parte::Cliente ? kDoCliente : kDoFornecedor;
}

// Decides both names below: a row with chavePropria keeps its column and its key name, any other
// gets the _CAD forms.
bool chaveDoCadastro(const Documento &d)
{
    return d.chavePropria == nullptr;
}

// LANCAMENTO_A_RECEBER gives ID_CLIENTE_CAD, while PEDIDO_APP, which has its own key, gives plain
// ID_CLIENTE.
QString colunaDaChave(const Documento &d)
{
    return QString::fromLatin1(d.coluna) + (chaveDoCadastro(d) ? QStringLiteral("_CAD") : QString());
}

// A document that takes its company from another table, such as IM_ALUGUEL_CLIENTE from
// IM_ALUGUEL, uses the _CAD company column; the others use their own ID_EMPRESA.
QString colunaDaEmpresa(const Documento &d)
{
    return d.empresaDe ? QStringLiteral("ID_EMPRESA_CAD") : QStringLiteral("ID_EMPRESA");
}

QString nomeDaChave(const Documento &d)
{
    if (!chaveDoCadastro(d))
        return QString::fromLatin1(d.chavePropria);
    // CHEQUE_EXTERNO gives FK_CHEQUE_EXTERNO_CAD. The second TRANSF_LOTE_CLIENTE row sets nome,
    // giving FK_TRANSF_LOTE_CLIENTE_NOVO_CAD; without it both rows of that table would ask for the
    // same name.
    return QStringLiteral("FK_%1_CAD").arg(QLatin1String(d.nome ? d.nome : d.tabela));
}

// Follows the same naming as the key, so nome must also keep the two triggers of one table apart.
QString nomeDoGatilho(const Documento &d)
{
    return QStringLiteral("TR_%1_CAD").arg(QLatin1String(d.nome ? d.nome : d.tabela));
}

// Runs one query per holding row of the list, drops those that find nothing and only then turns
// the remaining lines into text, since a count may still grow while later rows are read.
QStringList oQueSegura(SqlConnection &conexao, Parte parte, int id, int idEmpresa)
{
    // One line per kind of document, in the registry's order: a table that names the party in
    // two columns (a lot's transfer from and to the customer) is one kind.
    struct Linha
    {
        // Points into the constant list, not to a copy.
        const Documento *documento;
        qint64 quantos;
        QString texto; // a credit's line
    };
    QList<Linha> linhas;
    for (const Documento &d : documentos(parte)) {
        if (d.vinculo != Vinculo::Segura)
            continue;
        // The sum runs over all the customer's credit rows in the company: 100,00 granted with
        // 25,00 used leaves 75,00. Rounding to two places before the test keeps a tiny
        // floating-point remainder from counting as credit.
        if (credito(d)) {
            // A credit used up holds nothing: its row goes with the customer.
            const double saldo = Format::roundHalfAway(
                conexao
                    .value(QStringLiteral("select coalesce(sum(coalesce(VALOR_HAVER, 0) - "
                                          "coalesce(VALOR_HAVER_USADO, 0)), 0) from "
                                          "CLIENTE_TROCA_HAVER where ID_CLIENTE = :pa0 and "
                                          "ID_EMPRESA = :pa1"),
                           {id, idEmpresa})
                    .toDouble(),
                2);
            // The test is for any difference from zero, so a negative balance holds the customer
            // too.
            if (saldo != 0)
                linhas.append({&d, 0, QStringLiteral("crédito de %1").arg(emReais(saldo))});
            continue;
        }
        // The company condition and the second bound value below must appear together: a
        // customer's query has :pa0 and :pa1, a supplier's only :pa0.
        const QString daEmpresaDoc =
            daEmpresa(parte) ? QStringLiteral(" and %1 = :pa1").arg(colunaDaEmpresa(d)) : QString();
        const qint64 n =
            conexao
                .value(QStringLiteral("select count(*) from %1 where %2 = :pa0%3")
                           .arg(QLatin1String(d.tabela), colunaDaChave(d), daEmpresaDoc),
                       daEmpresa(parte) ? QVariantList{id, idEmpresa} : QVariantList{id})
                .toLongLong();
        if (n == 0)
            continue;
        // Looks for an earlier line of the same kind by its plural text. With 2 transfers from the
        // customer and 3 to the customer, the second row finds the first's line and makes it 5.
        // Credit lines carry a ready text and no count, so they are left out of the match.
        const auto mesmo = std::find_if(linhas.begin(), linhas.end(), [&](const Linha &l) {
            return l.texto.isEmpty() && qstrcmp(l.documento->varios, d.varios) == 0;
        });
        if (mesmo != linhas.end())
            mesmo->quantos += n;
        else
            linhas.append({&d, n, QString()});
    }
    QStringList segura;
    for (const Linha &l : linhas) {
        // The singular is used for exactly 1, after merging: 1 gives "1 venda", 2 gives "2
        // vendas".
        segura << (!l.texto.isEmpty()
                       ? l.texto
                       : QStringLiteral("%1 %2").arg(
                             Format::formatFloat(QStringLiteral("#,##0"), double(l.quantos)),
                             QString::fromUtf8(l.quantos == 1 ? l.documento->um
                                                              : l.documento->varios)));
    }
    return segura;
}

QString recusaDaExclusao(Parte parte, const QStringList &segura)
{
    // value(0) gives an empty text for an empty list instead of failing, but the sentence then
    // names nothing, so callers should first check that something holds the party.
    QString lista = segura.value(0);
    // Only the last item is joined with "e": three lines become "2 vendas, 1 cheque e crédito de
    // R$ 75,00".
    for (qsizetype i = 1; i < segura.size(); ++i)
        lista += (i + 1 == segura.size() ? QStringLiteral(" e ") : QStringLiteral(", ")) + segura[i];
    if (parte == Parte::Cliente)
        return QStringLiteral("Atenção...\nEste cliente não pode ser excluído: ele tem %1.\nPara "
                              "que não seja mais usado, desmarque \"Cliente Ativo\" no cadastro.")
            .arg(lista);
    return QStringLiteral("Atenção...\nEste fornecedor não pode ser excluído: ele tem %1.")
        .arg(lista);
}

} // namespace PartyDocuments
