#pragma once
// The resource of Pickwise.exe that names the release it is (RCDATA): shared by the resource
// script, the release tool that reads it back and the checks.
#define PICKWISE_RELEASE_IDENTITY_RESOURCE 102
