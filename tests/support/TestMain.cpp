// Test entry: a GUI application on the offscreen platform, so that screens can be driven. The
// cases of one program share the process, so what the program keeps for a whole run (the
// logged-in user, the issuer's configuration, the hooks its parts install when it loads) is
// put back to its first state after each case.
#include "IssuerConfigurationForTest.h"

#include "core/DeviceHooks.h"
#include "core/FormSession.h"
#include "core/StartupHooks.h"
#include "core/Usuario.h"
#include "core/MakerData.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "platform/os/Processes.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/EventWait.h"
#include "sales/NFCupom.h"
#include "screens/ConsultaCliente.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener
{
public:
    // Remembers the value the program gave the variable when it loaded.
    template <typename T>
    void keep(T &variable)
    {
        m_restore.push_back([&variable, first = variable] { variable = first; });
    }

private:
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        TUsuario::Reset();
        IssuerConfigurationForTest::reset();
        for (const auto &restore : m_restore)
            restore();
    }

    std::vector<std::function<void()>> m_restore;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Screens save their lists in the user's data folder when they close; a test run keeps
    // those files in a folder of its own instead of the home folder of whoever runs it.
    QTemporaryDir dadosDoUsuario;
    if (dadosDoUsuario.isValid())
        qputenv("XDG_DATA_HOME", dadosDoUsuario.path().toUtf8());
    QApplication app(argc, argv);
    // Boxes take clicks and focus as in the program.
    EntryBehaviour::install();
    ::testing::InitGoogleTest(&argc, argv);

    auto *fresh = new FreshProcessState;
    fresh->keep(StartupHooks::firstRunSetup);
    fresh->keep(StartupHooks::updateCheck);
    fresh->keep(StartupHooks::configureIssuer);
    fresh->keep(DeviceHooks::TesteEtqSimples);
    fresh->keep(DeviceHooks::TesteEtqCarreiras3Colunas);
    fresh->keep(DeviceHooks::TesteEtqBloco);
    fresh->keep(DeviceHooks::testarSat);
    fresh->keep(FormSession::loggedUserHook);
    fresh->keep(FormSession::permissionsHook);
    fresh->keep(FormSession::closePageHook);
    fresh->keep(FormSession::mainWindowActionsHook);
    fresh->keep(TfNFCupom::AbrirGerarTXTVariasNotas);
    fresh->keep(TfNFCupom::AbrirImportaXMLNfe);
    fresh->keep(TfNFCupom::CalculadoraNotaFiscal);
    fresh->keep(TfConsultaCliente::AbrirCadastroClientes);
    fresh->keep(MakerData::openUpdateWindow);
    fresh->keep(TfProgresso_NFe_NFCe_Vinco::AbrirArquivo);
    fresh->keep(EventWait::showPauseMs);
    ::testing::UnitTest::GetInstance()->listeners().Append(fresh);
    const int result = RUN_ALL_TESTS();
    // No wait screen a case started outlives the run.
    Processes::endHelpers();
    return result;
}
