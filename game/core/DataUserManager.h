#pragma once
// DataUserManager: owns the user record ("data_user"): the day of the first start-up and the
// home screen's try-a-mode counter.
#include <optional>
#include <string>

#include "game/core/DataUser.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataUserManager : public SingletonAbstract<DataUserManager> {
  public:
    static void RegisterType();
    DataUserManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The record; null before Init.
    DataUser* GetDataUser() { return dataUser ? &*dataUser : nullptr; }
    void SetDataUser(const DataUser& value) { dataUser = value; }

    void Init();
    void SaveData();
    // Calendar days from the first start-up to today: 0 on the first day.
    int GetDayActiveFirstOpen();

  private:
    DataUser& Record();

    std::string dataName;
    std::optional<DataUser> dataUser;
};

}  // namespace game
