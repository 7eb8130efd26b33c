#pragma once

#include "core/FormBase.h"

#include <functional>

class QDate;
class QDateEdit;
class QHBoxLayout;

// The screens that list a period's bank operations on the search page and make or show one
// on the data page (cheques deposited or anticipated, titles anticipated): the search page's
// period, its totals panel and its check of the period, their toolbar while browsing and while
// an operation is open for editing, and which page exports and which prints.
class TfFormOperacaoBancaria : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfFormOperacaoBancaria(QWidget *owner = nullptr);

    // Search page.
    QDateEdit *dtpInicio, *dtpFinal;
    QPushButton *sbRelatorioControle;
    QLabel *LTotalQuantidade, *LQuantidade, *LTotalValor, *LTotalValorLiquido, *LDesagio;

public slots:
    void pagCadastroShow() override;
    void pagConsultaShow() override;
    // An inverted period is refused; otherwise the period's operations are listed again.
    void bbLocalizarClick() override;
    virtual void sbRelatorioControleClick() = 0;
    // The totals panel over the listed operations (DsPrinc): how many items (the column
    // `campoQuantidade` of montarConsulta), how many operations, the gross, the net and the
    // average discount.
    void CalcularRegistrosTela();

protected:
    // The search page: the period (with the filters `filtrosExtras` adds after it), the search
    // button, and the totals panel with its report button.
    void montarConsulta(const QString &campoQuantidade,
                        const std::function<void(QHBoxLayout *)> &filtrosExtras = {});
    virtual void recarregarOperacoes() = 0;
    // Without rows, "Atenção...\rNenhum registro <acao>" and true.
    static bool semRegistros(const ClientDataSet *ds, const QString &acao);

    // "R$ #,##0.00"; dd/MM/yyyy.
    static QString moeda(double valor);
    static QString dataCurta(const QDate &data);
    // A bold value label and a dd/MM/yyyy date edit with a calendar, named.
    static QLabel *valor(QWidget *parent, const QString &nome);
    static QDateEdit *novaData(QWidget *parent, const QString &nome);

    void Botoes_Navegacao();
    void Botoes_Gravacao();

    bool m_editando = false;

private:
    QString m_campoQuantidade;
};
