#pragma once
// MachineView: a processing machine. Whenever it holds raw material for one batch it runs a work cycle;
// each finished batch flies onto a visible stack of products beside it, where workers fetch them.
// ChipMachineView is the same for the two chip machines, with arcs in place of sparks.

#include <map>
#include <memory>
#include <vector>

#include "engine/fsm/StateMachine.h"
#include "engine/render/Animator.h"
#include "engine/tween/Sequence.h"
#include "world/FacilityView.h"

class MachineStorageData;

enum class MachineState : int32_t { None = 0, Work = 1 };
enum class MachineTrigger : int32_t { Work = 0 };

// Marks where the raw material shows inside a machine.
class RawMatProxy : public engine::Component {
public:
    std::string TypeName() const override { return "RawMatProxy"; }
};

// Marks where the product shows and where finished products start their flight.
class ProMatProxy : public engine::Component {
public:
    std::string TypeName() const override { return "ProMatProxy"; }
};

class MachineView : public FacilityView {
public:
    using Fsm = engine::fsm::StateMachine<MachineState, MachineState, MachineTrigger>;

    // The visible product stack, kept equal to the machine's stock.
    class MachineBagProxy {
    public:
        explicit MachineBagProxy(MachineView* view);
        ~MachineBagProxy();
        MachineBagProxy(const MachineBagProxy&) = delete;
        MachineBagProxy& operator=(const MachineBagProxy&) = delete;
        engine::Vec3 GetBagPos(int i) const;
        engine::Vec3 GetBagRot() const;
        void RefreshBagView();
        engine::Transform* GetLastTrans(int offset);
        void AddBag(int num);
        // Every stack item back to the pool.
        void RecycleAll();

        MachineView* machineView;
        std::map<EnumCurrencyType, float> DicOffset;
        std::map<EnumCurrencyType, float> DicHigh;
        EnumCurrencyType enumCurrencyType = EnumCurrencyType::None;
        std::vector<engine::Ref<engine::Transform>> ListBag;
    };

    std::string TypeName() const override { return "MachineView"; }

    void Init() override;
    void SetData(FacilityData* data) override;
    void ClearData() override;
    void RefreshView() override;
    void RefreshData() override;
    engine::Transform* GetLastStorageTrans(int offset) override;
    void ViewUpdate() override;

    void AddMaterial(int num);
    void AddStorage(int num);
    // Quitting: the product in the air lands, and the raw material loaded and not processed yet goes back
    // to its store (a batch under way starts again at the next start).
    void GiveBackInput();
    void RefreshBagView();
    void Assembly();
    void FuncStorage();
    MachineState State() const { return fsm && fsm->IsRunning() ? fsm->ActiveStateId() : MachineState::None; }

    MachineStorageData* machineStorageData = nullptr;
    engine::Ref<engine::Transform> transStorage;
    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::Transform> transMat;
    engine::Ref<engine::Transform> transMatModel;
    engine::Ref<engine::Transform> transPro;
    engine::Ref<engine::Transform> transProModel;
    std::unique_ptr<MachineBagProxy> machineBagProxy;
    std::unique_ptr<Fsm> fsm;
    engine::Ref<engine::ParticleSystem> parSparks;
    engine::Ref<engine::ParticleSystem> parSmoke;
    engine::Ref<engine::ParticleSystem> parHeal;
    float nowTime = 0.0f;
    std::vector<engine::Sequence> flights;

protected:
    virtual const char* SparksPath() const { return "Model/Sparkss"; }

private:
    engine::Ref<engine::Transform> MakeModel(engine::Transform* anchor, engine::Ref<engine::Transform> old,
                                             EnumCurrencyType mat);
    bool canLeave_ = false;
};

class ChipMachineView : public MachineView {
public:
    std::string TypeName() const override { return "ChipMachineView"; }

protected:
    const char* SparksPath() const override { return "Model/Arcss"; }
};
