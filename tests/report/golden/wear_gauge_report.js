var PlumexWearGaugeReportJSON = { 
   "PlumexWearGaugeReport" : 
   {
      "MetaPropertyList" : 
      [
         {
            "id" : "KRU Version",
            "value" : "2.40.13.0"
         }, 
         {
            "id" : "Time Generated",
            "value" : "Monday, March 4, 2024 10:15:30 AM"
         }, 
         {
            "id" : "Diagnostic Module Version",
            "value" : "10.4.1.0"
         }
      ],
      "DeviceList" : 
      [
         {
            "deviceType" : "ArrayController",
            "id" : "AC:5F1C0A0DABCD1234",
            "marketingName" : "Veltra Controller in Slot 0","IdentifyController" : [               {
                  "id" : "Even More Controller Flags",
                  "value" : "0x00004000"
               }],
            "DeviceList" : 
            [
               {
                  "deviceType" : "PhysicalDrive",
                  "id" : "AC:5F1C0A0DABCD1234,PD:1I:1:1",
                  "marketingName" : "Solid State SAS Drive 1I:1:1",
                  "port" : "1I","PlumexWearGauge" : [                     {
                        "id" : "Status",
                        "value" : "OK"
                     },                      {
                        "id" : "Supported",
                        "value" : "TRUE"
                     },                      {
                        "id" : "Log Full",
                        "value" : "FALSE"
                     },                      {
                        "id" : "Utilization",
                        "value" : "12.5"
                     },                      {
                        "id" : "Power On Hours",
                        "value" : "8760"
                     },                      {
                        "id" : "Remaining Days Until Wearout",
                        "value" : "1500"
                     },                      {
                        "id" : "Has Smart Trip SSD Wearout",
                        "value" : "FALSE"
                     },                      {
                        "id" : "Has 56 Day Warning",
                        "value" : "FALSE"
                     },                      {
                        "id" : "Has Utilization Warning",
                        "value" : "NONE"
                     }],"PhysicalDriveStatus" : [                     {
                        "id" : "Device Type",
                        "value" : "0x02"
                     },                      {
                        "id" : "Drive Model",
                        "value" : "VL0480SSD2"
                     },                      {
                        "id" : "Total Blocks",
                        "value" : "937703088"
                     },                      {
                        "id" : "Physical Box",
                        "value" : "1"
                     },                      {
                        "id" : "Physical Bay",
                        "value" : "1"
                     },                      {
                        "id" : "Drive Serial Number",
                        "value" : "ZQ7T0K500123"
                     },                      {
                        "id" : "Drive Firmware Revision",
                        "value" : "VT07"
                     },                      {
                        "id" : "Current Temperature",
                        "value" : "31"
                     },                      {
                        "id" : "Maximum Temperature",
                        "value" : "45"
                     }]
               },
               {
                  "deviceType" : "PhysicalDrive",
                  "id" : "AC:5F1C0A0DABCD1234,PD:1I:1:2",
                  "marketingName" : "Solid State SATA Drive 1I:1:2",
                  "port" : "1I","PlumexWearGauge" : [                     {
                        "id" : "Status",
                        "value" : "OK"
                     },                      {
                        "id" : "Supported",
                        "value" : "TRUE"
                     },                      {
                        "id" : "Log Full",
                        "value" : "FALSE"
                     },                      {
                        "id" : "Utilization",
                        "value" : "97.5"
                     },                      {
                        "id" : "Power On Hours",
                        "value" : "8760"
                     },                      {
                        "id" : "Remaining Days Until Wearout",
                        "value" : "40"
                     },                      {
                        "id" : "Has Smart Trip SSD Wearout",
                        "value" : "FALSE"
                     },                      {
                        "id" : "Has 56 Day Warning",
                        "value" : "TRUE"
                     },                      {
                        "id" : "Has Utilization Warning",
                        "value" : "5PERCENT"
                     }],"PhysicalDriveStatus" : [                     {
                        "id" : "Device Type",
                        "value" : "0x01"
                     },                      {
                        "id" : "Total Blocks",
                        "value" : "234441648"
                     }]
               }
            ]
         }, 
         {
            "deviceType" : "NonVeltraPhysicalDrive",
            "id" : "NONVTPD:/dev/nvme0n1",
            "marketingName" : "NVMe SSD /dev/nvme0n1","PlumexWearGauge" : [               {
                  "id" : "Status",
                  "value" : "OK"
               },                {
                  "id" : "Supported",
                  "value" : "TRUE"
               },                {
                  "id" : "Log Full",
                  "value" : "FALSE"
               },                {
                  "id" : "Utilization",
                  "value" : "3"
               },                {
                  "id" : "Power On Hours",
                  "value" : "8760"
               },                {
                  "id" : "Remaining Days Until Wearout",
                  "value" : "900"
               },                {
                  "id" : "Has Smart Trip SSD Wearout",
                  "value" : "FALSE"
               },                {
                  "id" : "Has 56 Day Warning",
                  "value" : "FALSE"
               },                {
                  "id" : "Has Utilization Warning",
                  "value" : "NONE"
               }],"PhysicalDriveInfo" : [               {
                  "id" : "Interface",
                  "value" : "NVME"
               },                {
                  "id" : "Serial Number",
                  "value" : "PHLJ912345"
               },                {
                  "id" : "Firmware Revision",
                  "value" : "VDV10131"
               }]
         }
      ]
   }
}