#include "data/PartyDocuments.h"

#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"

namespace PartyDocuments {

namespace {

const QList<Documento> kDoCliente = {
    {"LANCAMENTO_A_RECEBER", "ID_CLIENTE", "lançamento a receber", "lançamentos a receber"},
    {"CUPOMFISCAL", "ID_CLIENTE", "venda", "vendas"},
    {"CHEQUE_EXTERNO", "ID_CLIENTE", "cheque", "cheques"},
    {"CLIENTE_TROCA_HAVER", "ID_CLIENTE", "crédito", "créditos"},
};

const QList<Documento> kDoFornecedor = {
    {"LANCAMENTO_A_PAGAR", "ID_FORNECEDOR", "lançamento a pagar", "lançamentos a pagar"},
    {"NOTAFISCAL", "ID_FORNECEDOR", "nota fiscal", "notas fiscais"},
};

// The database's refusal of a party's delete names the documents that hold it.
const bool nomesDosDocumentos = [] {
    for (const QList<Documento> *lista : {&kDoCliente, &kDoFornecedor}) {
        for (const Documento &d : *lista)
            nomearTabela(QString::fromLatin1(d.tabela), QString::fromUtf8(d.varios));
    }
    return true;
}();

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

QString colunaDaChave(const Documento &d)
{
    return QString::fromLatin1(d.coluna) + QStringLiteral("_CAD");
}

QString nomeDaChave(const Documento &d)
{
    return QStringLiteral("FK_%1_CAD").arg(QLatin1String(d.tabela));
}

QString nomeDoGatilho(const Documento &d)
{
    return QStringLiteral("TR_%1_CAD").arg(QLatin1String(d.tabela));
}

QStringList oQueSegura(SqlConnection &conexao, Parte parte, int id, int idEmpresa)
{
    QStringList segura;
    const QString daEmpresaDoc = daEmpresa(parte) ? QStringLiteral(" and ID_EMPRESA = :pa1")
                                                  : QString();
    for (const Documento &d : documentos(parte)) {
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
            if (saldo != 0)
                segura << QStringLiteral("crédito de %1").arg(emReais(saldo));
            continue;
        }
        const qint64 n =
            conexao
                .value(QStringLiteral("select count(*) from %1 where %2 = :pa0%3")
                           .arg(QLatin1String(d.tabela), QLatin1String(d.coluna), daEmpresaDoc),
                       daEmpresa(parte) ? QVariantList{id, idEmpresa} : QVariantList{id})
                .toLongLong();
        if (n > 0)
            segura << QStringLiteral("%1 %2").arg(
                Format::formatFloat(QStringLiteral("#,##0"), double(n)),
                QString::fromUtf8(n == 1 ? d.um : d.varios));
    }
    return segura;
}

QString recusaDaExclusao(Parte parte, const QStringList &segura)
{
    QString lista = segura.value(0);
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
