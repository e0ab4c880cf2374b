#pragma once
// Lets an instance learn that a singleton base has just made it the single one.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnInstanceCreated() = 0;
};
