/*
 * Lays out the printed history of follow-up contacts, for customers or for suppliers. Two public
 * constructors choose title, rows and partner caption, and delegate to a protected one that builds
 * the bands once for both. The data sets come from DMCRM_Client, which must exist before either
 * report is constructed. The period and partner labels start empty and are kept in members, so
 * their text has to be set before printing.
 */
#include "customers/RelClienteAcompanhamento.h"

#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"

TfRelClienteAcompanhamento::TfRelClienteAcompanhamento(QObject *owner)
    : TfRelClienteAcompanhamento(owner, QStringLiteral("Relatório Histórico de Acompanhamento do Cliente"),
                                 DMCRM_Client->cdsCliente_Acompanhar, QStringLiteral("Cliente :"))
{
    setObjectName(QStringLiteral("fRelClienteAcompanhamento"));
}

// Only the object name is set here, after the shared constructor has run, so it replaces the
// customer report's layout identity without altering the layout.
TfRelFornecedorAcompanhamento::TfRelFornecedorAcompanhamento(QObject *owner)
    : TfRelClienteAcompanhamento(owner, QStringLiteral("Hístórico de acompanhamento do Fornecedor."),
                                 DMCRM_Client->cdsFornecedor_Acompanhar, QStringLiteral("Fornecedor :"))
{
    setObjectName(QStringLiteral("fRelFornecedorAcompanhamento"));
}

TfRelClienteAcompanhamento::TfRelClienteAcompanhamento(QObject *owner, const QString &tituloRelatorio,
                                                       ClientDataSet *acompanhamentos,
                                                       const QString &rotuloParceiro)
    : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setDataSet(acompanhamentos);
    // The last line of labels starts at 27.5 and is 4.5 high, ending at 32 inside the band's 34;
    // another line needs a taller band.
    Band &titulo = RLReport.addBand(BandType::Title, 34);
    titulo.label({0, 1, 190, 6}, tituloRelatorio, bold(12, Qt::AlignCenter));
    RLPeriodo = &titulo.label({0, 7.5, 190, 5}, QString(), plain(9, Qt::AlignCenter));
    const TextStyle rotulo = bold(8);
    const TextStyle valor = plain(8);
    titulo.text({0, 14, 18, 4.5}, rotuloParceiro, rotulo);
    RLNome = &titulo.label({20, 14, 170, 4.5}, QString(), valor);
    titulo.text({0, 18.5, 18, 4.5}, QStringLiteral("Endereço :"), rotulo);
    RLEndereco = &titulo.label({18, 18.5, 172, 4.5}, QString(), valor);
    titulo.text({0, 23, 18, 4.5}, QStringLiteral("Município :"), rotulo);
    RLMunicipio = &titulo.label({18, 23, 70, 4.5}, QString(), valor);
    titulo.text({90, 23, 8, 4.5}, QStringLiteral("UF :"), rotulo);
    RLUF = &titulo.label({98, 23, 10, 4.5}, QString(), valor);
    titulo.text({110, 23, 10, 4.5}, QStringLiteral("CEP :"), rotulo);
    RLCEP = &titulo.label({120, 23, 30, 4.5}, QString(), valor);
    titulo.text({0, 27.5, 18, 4.5}, QStringLiteral("Fone :"), rotulo);
    RLFone = &titulo.label({18, 27.5, 35, 4.5}, QString(), valor);
    titulo.text({55, 27.5, 15, 4.5}, QStringLiteral("Celular :"), rotulo);
    RLCelular = &titulo.label({70, 27.5, 35, 4.5}, QString(), valor);
    titulo.text({107, 27.5, 13, 4.5}, QStringLiteral("e-mail :"), rotulo);
    RLEmail = &titulo.label({120, 27.5, 70, 4.5}, QString(), valor);

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    // Each x and width here is repeated by a field of the detail band below. Change them in pairs,
    // or captions and values drift apart; the last column ends at 158 + 32 = 190, the full width
    // used.
    const std::tuple<double, double, const char *> colunas[] = {
        {0, 18, "Data"},       {19, 14, "Hora"},    {34, 45, "Contato"},
        {80, 30, "Canal"},     {111, 20, "Tipo"},   {132, 25, "Motivo"},
        {158, 32, "Motivo Tipo"}};
    for (const auto &[x, w, t] : colunas)
        cabecalho.text({x, 0.5, w, 5}, QString::fromUtf8(t), bold(7));
    cabecalho.line({0, 5.8, 190, 5.8});
    const TextStyle texto = plain(7);
    // Two lines of 4.5 make up the height of 9: the seven columns on the first, the conversation
    // on the second.
    Band &detalhe = RLReport.addBand(BandType::Detail, 9);
    detalhe.field({0, 0, 18, 4.5}, QStringLiteral("DATA"), texto);
    detalhe.field({19, 0, 14, 4.5}, QStringLiteral("HORA"), texto);
    detalhe.field({34, 0, 45, 4.5}, QStringLiteral("CONTATO"), texto);
    detalhe.field({80, 0, 30, 4.5}, QStringLiteral("loockupCanal_Contato"), texto);
    detalhe.field({111, 0, 20, 4.5}, QStringLiteral("xTipo_Contato"), texto);
    detalhe.field({132, 0, 25, 4.5}, QStringLiteral("MOTIVO"), texto);
    detalhe.field({158, 0, 32, 4.5}, QStringLiteral("MOTIVO_TIPO"), texto);
    // The conversation gets its own style because it is free text that may exceed its line; the
    // columns above keep the unwrapped one.
    TextStyle conversa = plain(7);
    conversa.wrap = true;
    detalhe.field({4, 4.5, 186, 4.5}, QStringLiteral("CONVERSA"), conversa);
}
