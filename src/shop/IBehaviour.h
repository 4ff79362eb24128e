#pragma once
// One step of a customer's state machine, run once per frame while it is current.
class IBehaviour {
public:
    virtual ~IBehaviour() = default;
    virtual void Behave() = 0;
};
