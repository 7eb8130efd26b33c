#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"

#include <QPointer>
#include <QThread>
#include <atomic>
#include <optional>
#include <vector>

// Opens the reference datasets that most screens look up (countries, ICMS rates, sellers,
// municipalities, product sectors, CFOP, carriers, NCM codes, units, customer types, the CRM
// tables, the companies) once per start, without holding up the main window.
//
// The worker thread reads the rows through a connection of its own and hands them, with every
// display change, to the main thread in the order issued (queued calls); only the main thread
// opens the datasets. A dataset already open when its rows arrive is left as it is. The first
// failure ends the run: the later datasets stay closed and the error is not shown.
class TThread_AbrirCDS : public QThread
{
    Q_OBJECT
public:
    static constexpr int kGaugeMax = 11;

    // Plans the run in the calling (main) thread: which datasets are closed now and the
    // query each would run, on the main connection's parameters.
    explicit TThread_AbrirCDS(QObject *parent = nullptr);
    ~TThread_AbrirCDS() override;

    // Whether a step failed (known to the main thread once the rows before it are in).
    bool failed() const { return m_failed; }

signals:
    // The run started: show the label and the gauge (0..kGaugeMax), hide the ribbon.
    void Inicio();
    void Mensagem(const QString &text);
    // One more step done; the gauge never goes beyond its maximum.
    void Avancar();
    // The run ended, well or not: hide the label and the gauge and show the ribbon.
    void Fim();

protected:
    void run() override;

private:
    struct Target
    {
        QPointer<ClientDataSet> dataSet;
        std::optional<FetchRequest> request; // none: it was open already
        QString planError;
    };
    struct Step
    {
        QString label;
        bool advanceBefore = false;
        bool advanceAfter = true;
        bool selectsCompany = false;
        std::vector<Target> targets;
    };

    // Runs fn in the main thread, after everything posted before it.
    template <typename Fn>
    void post(Fn fn);
    void fill(Target &target, const FetchedRows &rows);
    void selectCompany(Target &target);

    std::vector<Step> m_steps;
    ConnectionParams m_params;
    std::atomic<bool> m_failed{false};
};
