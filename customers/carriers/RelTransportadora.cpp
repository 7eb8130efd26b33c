/*
 * Draws the carrier report as a list with column headings or as a sheet of captioned fields,
 * depending on the layout. The constructor only describes the bands; it sets no dataset, so the
 * caller must supply one that suits the layout. Some values are not plain fields but small
 * functions run on the record being printed: the list's document number and city, and the sheet's
 * contacts.
 */
#include "customers/carriers/RelTransportadora.h"

#include "core/RegistrySheet.h"

#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"

TfRelTransportadora::TfRelTransportadora(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelTransportadora"));
    adicionarTituloListagem(layout == Layout::Ficha ? QStringLiteral("Ficha de Transportadora")
                                                    : QStringLiteral("Listagem de Trnasportadora"));
    const TextStyle texto = plain(8);
    const TextStyle rotulo = bold(8);

    if (layout == Layout::Listagem) {
        struct Coluna
        {
            const char *titulo, *campo;
            double x, largura;
        };
        // These positions place the headings only; the detail fields below repeat them, so the two
        // must be changed together. Most detail fields are one unit narrower than their heading,
        // which keeps neighbours apart: the name runs from 14 to 63 and the document starts at 64.
        const Coluna colunas[] = {{"Código ID", "ID", 0, 14},
                                  {"Nome Fantasia", "NOMEFANTASIA", 14, 50},
                                  {"CNPJ / CPF", "", 64, 32},
                                  {"Telefone", "FONE1", 96, 24},
                                  {"Cidade", "", 120, 55},
                                  {"UF", "UF", 176, 14}};
        Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
        for (const Coluna &c : colunas)
            cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), rotulo);
        cabecalho.line({0, 5.8, 190, 5.8});
        Band &detalhe = RLReport.addBand(BandType::Detail, 5);
        detalhe.field({0, 0, 13, 5}, QStringLiteral("ID"), texto);
        detalhe.field({14, 0, 49, 5}, QStringLiteral("NOMEFANTASIA"), texto);
        // One column serves both documents: the CNPJ is printed when there is one, and the CPF
        // only when the CNPJ is blank.
        detalhe.expression(
            {64, 0, 31, 5},
            [](const Context &c) {
                const QString cnpj = c.text(QStringLiteral("CNPJ")).trimmed();
                return cnpj.isEmpty() ? c.text(QStringLiteral("CPF")).trimmed() : cnpj;
            },
            texto);
        detalhe.field({96, 0, 23, 5}, QStringLiteral("FONE1"), texto);
        // The record holds only the municipality's ID, so the name is looked up while each row
        // prints. The municipality list must be open by then; the carrier screen opens it when
        // shown.
        detalhe.expression(
            {120, 0, 55, 5},
            [](const Context &c) {
                return referenceLookups().cdsMunicipio
                    ->lookup(QStringLiteral("ID"), c.value(QStringLiteral("ID_MUNICIPIO")),
                             QStringLiteral("NOMEACENTUADO"))
                    .toString();
            },
            texto);
        detalhe.field({176, 0, 14, 5}, QStringLiteral("UF"), texto);
        adicionarTotalRegistros(rotulo);
        return;
    }

    // From here on the sheet is built, and its dataset must carry NOMEACENTUADO itself, since the
    // city is read as a plain field and not looked up.
    Band &ficha = RLReport.addBand(BandType::Detail, 80);
    RegistrySheet f(ficha);
    f.pair(0, 28, 30, QStringLiteral("Código ID :"), "ID");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Nome Fantasia :"), "NOMEFANTASIA");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Razão Social :"), "RAZAOSOCIAL");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("CNPJ :"), "CNPJ");
    f.pair(95, 20, 60, QStringLiteral("CPF :"), "CPF");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Insc. Estadual :"), "INSESTADUAL");
    f.pair(95, 20, 60, QStringLiteral("Insc. Munic. :"), "INSMUNICIPAL");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Endereço :"), RegistrySheet::enderecoComNumero);
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Complemento :"), "COMPLEMENTO");
    f.pair(95, 20, 60, QStringLiteral("Bairro :"), "BAIRRO");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Cidade :"), "NOMEACENTUADO");
    f.pair(95, 20, 20, QStringLiteral("UF :"), "UF");
    f.pair(140, 12, 35, QStringLiteral("CEP :"), "CEP");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Telefone :"), "FONE1");
    f.pair(95, 20, 60, QStringLiteral("Celular :"), "CELULAR1");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Fax :"), "FAX1");
    f.pair(95, 20, 70, QStringLiteral("e-mail :"), "EMAIL1");
    f.nextLine();
    // Blank contacts are skipped before joining, so "Ana", "" and "Rui" print as "Ana, Rui" with
    // no stray comma. The loop's f is a field name and hides the sheet's f, which the function
    // does not use.
    f.pair(0, 28, 160, QStringLiteral("Contatos :"), [](const Context &c) {
        QStringList nomes;
        for (const char *f : {"CONTATO1", "CONTATO2", "CONTATO3"}) {
            const QString n = c.text(QString::fromLatin1(f)).trimmed();
            if (!n.isEmpty())
                nomes << n;
        }
        return nomes.join(QStringLiteral(", "));
    });
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Observações :"), "OBS1");
    // Drawn 7 units below the last row's position, so it follows the rows if some are added or
    // removed.
    ficha.line({0, f.y() + 7, 190, f.y() + 7});
}
