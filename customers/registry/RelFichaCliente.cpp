#include "customers/registry/RelFichaCliente.h"

#include "reports/DMRelClient.h"

#include <QRegularExpression>

TfRelFichaCliente::TfRelFichaCliente(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelFichaCliente"));
    setDataSet(DMRelClient->cdsRelClientes);
    adicionarTituloListagem(QStringLiteral("Ficha de Clientes"));
    const TextStyle texto = plain(8);
    const TextStyle rotulo = bold(8);

    Band &ficha = RLReport.addBand(BandType::Detail, 75);
    double y = 2;
    auto par = [&](double x, double larguraRotulo, double largura, const QString &caption,
                   std::function<QString(const Context &)> valor) {
        ficha.text({x, y, larguraRotulo, 5}, caption, rotulo);
        ficha.expression({x + larguraRotulo, y, largura, 5}, std::move(valor), texto);
    };
    auto campo = [](const char *nome) {
        return [n = QString::fromLatin1(nome)](const Context &c) { return c.text(n).trimmed(); };
    };
    par(0, 28, 30, QStringLiteral("Código :"), campo("ID"));
    par(95, 28, 60, QStringLiteral("Tipo Pessoa :"), [](const Context &c) {
        return c.text(QStringLiteral("PF_PJ")) == QLatin1String("J") ? QStringLiteral("Jurídica")
                                                                     : QStringLiteral("Física");
    });
    y += 6;
    par(0, 28, 160, QStringLiteral("Nome / Fantasia :"), campo("NOME"));
    y += 6;
    par(0, 28, 160, QStringLiteral("Razão Social :"), campo("RAZAO"));
    y += 6;
    par(0, 28, 160, QStringLiteral("Endereço :"), [](const Context &c) {
        const QString rua = c.text(QStringLiteral("ENDERECO")).trimmed();
        const QString numero = c.text(QStringLiteral("ENDERECONUM")).trimmed();
        return numero.isEmpty() ? rua : rua + QStringLiteral(", ") + numero;
    });
    y += 6;
    par(0, 28, 60, QStringLiteral("Complemento :"), campo("COMPLEMENTO"));
    par(95, 20, 70, QStringLiteral("Bairro :"), campo("BAIRRO"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Cidade :"), campo("NOMEACENTUADO"));
    par(95, 20, 20, QStringLiteral("UF :"), campo("UF"));
    par(140, 12, 35, QStringLiteral("CEP :"), campo("CEP"));
    y += 6;
    par(0, 28, 60, QStringLiteral("CPF :"), campo("CPF"));
    par(95, 20, 70, QStringLiteral("CNPJ :"), campo("CNPJ"));
    y += 6;
    par(0, 28, 60, QStringLiteral("RG :"), campo("RG"));
    par(95, 20, 70, QStringLiteral("Insc.Est. :"), campo("IE"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Dt.Nascimento :"), campo("DTNASCIMENTO"));
    par(95, 30, 60, QStringLiteral("Local Nascimento :"), campo("LOCALNASCIMENTO"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Telefone :"), [](const Context &c) {
        return QStringList{c.text(QStringLiteral("FONE1")).trimmed(), c.text(QStringLiteral("FONE2")).trimmed()}
            .filter(QRegularExpression(QStringLiteral("\\d")))
            .join(QStringLiteral(" / "));
    });
    par(95, 20, 70, QStringLiteral("Celular :"), [](const Context &c) {
        return QStringList{c.text(QStringLiteral("CELULAR1")).trimmed(), c.text(QStringLiteral("CELULAR2")).trimmed()}
            .filter(QRegularExpression(QStringLiteral("\\d")))
            .join(QStringLiteral(" / "));
    });
    y += 6;
    par(0, 28, 60, QStringLiteral("Sexo :"), campo("SEXO"));
    par(95, 25, 60, QStringLiteral("Estado Civil :"), campo("ESTCIVIL"));
    y += 6;
    par(0, 28, 160, QStringLiteral("Conjuge :"), campo("CONJUGE"));
    y += 6;
    par(0, 28, 60, QStringLiteral("Pai :"), campo("PAIDIZ"));
    par(95, 20, 75, QStringLiteral("Mãe :"), campo("MAEDIZ"));
    ficha.line({0, y + 7, 190, y + 7});
}
