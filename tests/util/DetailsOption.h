// The round details option for one test. A test without a writable folder gets one of its own
// for the settings file; afterwards the option is back to its default and the file is gone.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "util/DesktopSettings.h"
#include "util/RoundDetails.h"

class DetailsOption {
  public:
    explicit DetailsOption(bool on) {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        m_oldFolder = files.getWritablePath();
        if (m_oldFolder.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "gostop-details-XXXXXX").string();
            if (mkdtemp(pattern.data())) {
                m_folder = pattern;
                files.setWritablePath(m_folder);
            }
        }
        DesktopSettings::Forget();
        RoundDetails::SetShown(on);
    }
    ~DetailsOption() {
        if (m_folder.empty()) {
            RoundDetails::SetShown(true);
        } else {
            eng::FileUtils::getInstance().setWritablePath(m_oldFolder);
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
        DesktopSettings::Forget();
    }
    DetailsOption(const DetailsOption&) = delete;
    DetailsOption& operator=(const DetailsOption&) = delete;

  private:
    std::string m_oldFolder, m_folder;
};
