#pragma once
// TGetSerAndTag of qrvopchdaservice: the import form of "getopchdatags".
// The operator connects to the OPC HDA server of the text, ticks tags in
// the one tree and confirms with "Готово"; the ticked tags become the rows
// of the result file.
#include "HdaBrowse.h"
#include "TagImportForm.h"

namespace qrv::hdaimport {

class TGetSerAndTag : public util::TTagImportForm {
    Q_OBJECT
public:
    TGetSerAndTag(const util::TUtilityContext& context, IHdaLibrary& library,
                  util::TFormWait wait = util::BlockingFormWait, QWidget* parent = nullptr);

    THdaBrowse& Browse() { return browse_; }
    void btnConnectClick() override { browse_.btnConnectClick(); }

private:
    void FirstShow() override;
    bool AnyTagTicked() const override;
    util::TResultWrite WriteTickedTags() override;

    THdaBrowse browse_;
};

// Shows the form modally over the server text; 1 whatever the operator did.
int RunHdaTagImport(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                    IHdaLibrary& library, const util::TFormWait& wait = util::BlockingFormWait);

}  // namespace qrv::hdaimport
