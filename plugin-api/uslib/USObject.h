#pragma once
// Root of the small string and list classes: a virtual destructor and the
// class name of the most derived part built so far.

class USObject {
public:
    USObject();
    virtual ~USObject();
    USObject(const USObject&) = delete;
    USObject& operator=(const USObject&) = delete;

    char ClassName[20];

protected:
    void SetClassName(const char* name);
};
