/*
 * Lays out the printed list of the chart of accounts: a title, the column headings and a detail
 * line for each account. The constructor fixes the bands and the handler that fills a line, while
 * setLista supplies the dataset and the callbacks that move through it. Since nextRecord moves
 * that same dataset, printing changes the current row of the caller's list.
 */
#include "finance/banking/chart/RelPlanoDeContas.h"

#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelPlanoDeContas::TfRelPlanoDeContas(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPlanoDeContas"));
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    titulo.text({0, 2, 190, 7}, QStringLiteral("Relação de Plano de Contas - Regime de Caixa"),
                bold(12, Qt::AlignCenter));
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    cabecalho.text({0, 0.5, 35, 5}, QStringLiteral("Conta"), bold(8));
    cabecalho.text({37, 0.5, 110, 5}, QStringLiteral("Descrição"), bold(8));
    cabecalho.text({149, 0.5, 12, 5}, QStringLiteral("Sinal"), bold(8));
    cabecalho.text({163, 0.5, 27, 5}, QStringLiteral("Tipo de Conta"), bold(8));
    cabecalho.line({0, 5.8, 190, 5.8});
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    RLConta = &detalhe.label({0, 0, 35, 5}, QString(), plain(8));
    RLDescricao = &detalhe.label({37, 0, 110, 5}, QString(), plain(8));
    // This bold pair lies on the same spot as the plain pair above. The handler leaves one pair
    // empty on each line, so the texts do not print over each other.
    RLContaNivel = &detalhe.label({0, 0, 35, 5}, QString(), bold(8));
    RLDescricaoNivel = &detalhe.label({37, 0, 110, 5}, QString(), bold(8));
    RLSinal = &detalhe.label({149, 0, 12, 5}, QString(), plain(8, Qt::AlignCenter));
    RLTipo = &detalhe.label({163, 0, 27, 5}, QString(), plain(8));
    detalhe.beforePrint = [this](bool &) {
        const ClientDataSet *ds = m_lista;
        if (!ds)
            return;
        const QString sinal = ds->fieldByName(QStringLiteral("SINAL"))->asString().trimmed();
        // The comparison is case-sensitive: only a lower-case n or f selects the bold pair. A row
        // with sign n puts its code in RLContaNivel and empties RLConta and RLSinal.
        const bool nivel = sinal == QLatin1String("n") || sinal == QLatin1String("f");
        const QString conta = ds->fieldByName(QStringLiteral("CONTA"))->asString();
        const QString descricao = ds->fieldByName(QStringLiteral("DESCRICAO"))->asString();
        // Both pairs are written for each line, because a label would otherwise keep the caption
        // of the line before.
        RLConta->Caption = nivel ? QString() : conta;
        RLDescricao->Caption = nivel ? QString() : descricao;
        RLContaNivel->Caption = nivel ? conta : QString();
        RLDescricaoNivel->Caption = nivel ? descricao : QString();
        RLSinal->Caption = nivel ? QString() : sinal;
        RLTipo->Caption = ds->fieldByName(QStringLiteral("xTipo"))->asString();
    };
}

void TfRelPlanoDeContas::setLista(ClientDataSet *lista)
{
    // The line's handler reads the list's current row: the report walks the list itself.
    m_lista = lista;
    RLReport.dataSet = nullptr;
    RLReport.recordCount = [lista] { return lista && lista->active() ? lista->recordCount() : 0; };
    RLReport.nextRecord = [lista](int record) {
        // Records count from 1: with 3 accounts, 1 to 3 move the dataset and 4 returns false.
        if (record > lista->recordCount())
            return false;
        lista->setRecNo(record);
        return true;
    };
}
