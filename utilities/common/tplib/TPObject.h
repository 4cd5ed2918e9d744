#pragma once
// Root of the 8-bit string and list classes that the tag-import utilities
// take from their client libraries: a virtual destructor and the class name
// of the most derived part built so far.

class TPObject {
public:
    TPObject();
    virtual ~TPObject();
    TPObject(const TPObject&) = delete;
    TPObject& operator=(const TPObject&) = delete;

    char ClassName[20];

protected:
    void SetClassName(const char* name);
};
