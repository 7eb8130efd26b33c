/*
 * Lays out the birthday listing over DMRelClient's cdsAniversarioCliente: title, column headings,
 * one line per customer and a closing count. The constructor only defines the bands, so the caller
 * has to run the selection and fill in RLPeriodo before previewing.
 */
#include "customers/messaging/RelAniversarioClienteListagem.h"

#include "core/ReportBands.h"
#include "platform/data/ClientDataSet.h"
#include "customers/reports/DMRelClient.h"

TfRelAniversarioClienteListagem::TfRelAniversarioClienteListagem(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelAniversarioClienteListagem"));
    ClientDataSet *ds = DMRelClient->cdsAniversarioCliente;
    setDataSet(ds);
    const Qt::Alignment esq = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centro = Qt::AlignCenter;
    Band &topo = RLReport.addBand(BandType::Title, 14);
    RLTitulo = &topo.label({0, 1, 190, 6}, QStringLiteral("Listegem Aniversáriante - Cliente"),
                           bold(11, centro));
    // Starts empty and stays reachable through the member, so the caller can write the period into
    // it.
    RLPeriodo = &topo.label({0, 8, 190, 5}, QString(), plain(7.5, centro));
    // One table row drives both heading and data cell, which keeps them aligned. Positions share a
    // row 190 wide: the last column starts at 182 and is 8 wide, ending at 190.
    struct Coluna
    {
        QString titulo;
        const char *campo;
        double x, largura;
        Qt::Alignment alinhamento;
    };
    const Coluna colunas[] = {
        {QStringLiteral("Código ID"), "ID", 0, 11, dir},
        {QStringLiteral("Nome"), "NOME", 12, 38, esq},
        {QStringLiteral("Cidade"), "NOMEACENTUADO", 51, 22, esq},
        {QStringLiteral("UF"), "UF", 73, 5, esq},
        {QStringLiteral("Bairro"), "BAIRRO", 78, 19, esq},
        {QStringLiteral("Endereço"), "ENDERECO", 97, 26, esq},
        {QStringLiteral("Numero"), "ENDERECONUM", 123, 9, esq},
        {QStringLiteral("Telefone"), "FONE1", 132, 17, esq},
        {QStringLiteral("Celular"), "CELULAR1", 149, 17, esq},
        {QStringLiteral("Dt.Nascimento"), "DTNASCIMENTO", 166, 16, centro},
        {QStringLiteral("Idade"), "xIdade", 182, 8, dir},
    };
    // Both references are used after the second addBand, so adding a band must not move the
    // earlier ones.
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 5.5);
    Band &det = RLReport.addBand(BandType::Detail, 4.2);
    for (const Coluna &c : colunas) {
        cab.text({c.x, 0.3, c.largura, 5}, c.titulo, bold(6, c.alinhamento));
        det.field({c.x, 0, c.largura, 4.2}, QString::fromLatin1(c.campo), plain(6, c.alinhamento));
    }
    cab.line({0, 5.3, 190, 5.3});
    adicionarResumoQuantidade(RLReport, ds, QStringLiteral("Quantidade de Registros selecionados : "), 7.5);
}
