/*
 * Lays out the company listing: a header band, a detail band filled from the dataset's fields and
 * a closing record count, on a grid 190 units wide. Nothing is read here; the bands only name
 * their columns, so the dataset given to the report must supply them.
 */
#include "customers/company/RelEmpresa.h"

#include "core/RegistrySheet.h"

TfRelEmpresa::TfRelEmpresa(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelEmpresa"));
    RLLabelTitulo = adicionarTituloListagem(QStringLiteral("Listagem de EMPRESAS"));

    struct Coluna
    {
        const char *titulo;
        double x, largura;
    };
    // The columns join end to end, the last ending at 172 + 18 = 190 like the rule below. The
    // detail band repeats these x positions by hand, so a column moved here must be moved there
    // too.
    const Coluna colunas[] = {{"Código ID", 0, 13},  {"Razão Social", 13, 44}, {"Nome Fantasia", 57, 36},
                              {"Endereço", 93, 38},  {"Bairro", 131, 22},      {"Telefone", 153, 19},
                              {"Celular", 172, 18}};
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : colunas)
        cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(7.5));
    cabecalho.line({0, 5.8, 190, 5.8});

    const TextStyle texto = plain(7.5);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    detalhe.field({0, 0, 13, 5}, QStringLiteral("ID"), texto);
    detalhe.field({13, 0, 43, 5}, QStringLiteral("RAZAOSOCIAL"), texto);
    detalhe.field({57, 0, 35, 5}, QStringLiteral("NOMEFANTASIA"), texto);
    detalhe.expression({93, 0, 37, 5}, RegistrySheet::enderecoComNumero, texto);
    detalhe.field({131, 0, 21, 5}, QStringLiteral("BAIRRO"), texto);
    detalhe.field({153, 0, 19, 5}, QStringLiteral("FONE1"), texto);
    detalhe.field({172, 0, 18, 5}, QStringLiteral("CELULAR1"), texto);

    adicionarTotalRegistros(bold(8));
}
