#pragma once
// Optional life-cycle hooks of an object kept in a HeapObjectPool.
class IHeapObjectInterface {
public:
    virtual ~IHeapObjectInterface() = default;
    virtual void OnInit() = 0;  // once, right after the pool makes the object
    virtual void OnPop() = 0;   // every time the pool hands it out
    virtual void OnPush() = 0;  // every time it is given back
};
