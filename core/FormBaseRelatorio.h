#pragma once

#include "platform/report/Report.h"

#include <QObject>

#include <initializer_list>

class ClientDataSet;
class QWidget;

// The base of the system's reports: a band report with the selected company's header on top
// of every page (logo, names, documents, address and contacts) and the system footer at the
// bottom (print date and time, page x of y, the program's version line). Descendants bind
// their dataset with setDataSet (dsRel) and add their bands to RLReport; then PreviewModal
// shows it, or Renderizar hands the pages over (PDF, printer).
class TfFormBaseRelatorio : public QObject
{
    Q_OBJECT
public:
    explicit TfFormBaseRelatorio(QObject *owner = nullptr);
    ~TfFormBaseRelatorio() override;

    Report::Definition RLReport;
    Report::Band *RLBandHeaderBase = nullptr;
    Report::Band *RLBandFooter = nullptr;
    // "(Sistema Korva - Versão: <version> e-mail contato : <address>)"
    QString rlSistema;
    // The company shown in the header (the client module's cdsEmpresa, on the company
    // selected at login).
    ClientDataSet *cdsEmpresa = nullptr;

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dsRel() const { return m_dsRel; }

    void FormCreate();
    Report::Document Renderizar() const;
    // The preview window, modal, captioned "KORVA - Brenta".
    void PreviewModal(QWidget *parent = nullptr) const;

    static constexpr double kHeaderHeight = 27;
    static constexpr double kFooterHeight = 12;

    // One column of a plain listing: its place and width in millimetres, its caption and the
    // field it shows.
    struct ColunaListagem
    {
        double x, largura;
        QString titulo, campo;
    };

protected:
    // A plain listing of the registry: the centred title, a caption row over the columns, one
    // line a record and the count of records at the end. Returns the title label.
    Report::Label *montarListagem(const QString &titulo, std::initializer_list<ColunaListagem> colunas);
    // The centred bold title band of a listing.
    Report::Label *adicionarTituloListagem(const QString &titulo);
    // "Quantidade de Registros selecionados : <n>" under a rule, in the summary band.
    void adicionarTotalRegistros(const Report::TextStyle &estilo);
    // The company header and the system footer of RLReport, for a further layout of the same
    // form (a descendant holding several layouts) as wide as its page allows; the footer's
    // system line shows the text that *sistema holds when printed (none when null).
    Report::Band *adicionarCabecalho(Report::Definition &relatorio, double largura);
    Report::Band *adicionarRodape(Report::Definition &relatorio, double largura,
                                  const QString *sistema);

private:
    QString empresa(const QString &field) const;
    ClientDataSet *m_dsRel = nullptr;
};
